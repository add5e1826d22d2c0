# Writes the source of a test build's update key from a minisign public-key file:
#   cmake -DKEY=key.pub -DOUT=test_key.cpp -P key_source.cmake
execute_process(COMMAND base64 -w0 ${KEY} OUTPUT_VARIABLE key_base64 RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "cannot read ${KEY}")
endif()
file(WRITE ${OUT} "#include \"updates/update_key.h\"

namespace cv {

// Made by the build for its tests; the secret half lies beside this file.
const std::string_view built_in_update_key = \"${key_base64}\";

} // namespace cv
")
