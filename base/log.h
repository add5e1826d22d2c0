#pragma once

#include <string_view>

namespace cv {

// Writes one diagnostic line to standard error: "[cv-desktop] " + text + line end.
void log_line(std::string_view text);

} // namespace cv
