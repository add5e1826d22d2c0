#pragma once

#include "base/error.h"

#include <filesystem>
#include <string_view>

namespace cv {

// Appends the text to the file (created with mode 0600 when missing) in one write where the
// system takes it whole, so the lines that threads and processes append stay whole. The error
// is the system's text.
Result<void> append_to_file(const std::filesystem::path& path, std::string_view text);

} // namespace cv
