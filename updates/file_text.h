#pragma once

#include "base/error.h"

#include <filesystem>
#include <string>

namespace cv {

// The whole content of a file; the error is the system's text ("No such file or directory").
Result<std::string> read_file_text(const std::filesystem::path& path);

} // namespace cv
