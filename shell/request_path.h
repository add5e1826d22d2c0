#pragma once

#include <string>
#include <string_view>

namespace cv {

// Percent-decodes a request path ("%" and two hexadecimal digits become that byte; any other
// "%" stays) and reads the bytes as UTF-8, putting U+FFFD in place of each maximal invalid
// sequence.
std::string decode_request_path(std::string_view path);

} // namespace cv
