#pragma once

#include <string_view>

namespace cv {

// The Content-Type of an art blob by the ending of its path (after the last "." of the whole
// path, in any letter case); "application/octet-stream" for any ending not in the table.
std::string_view mime_for_path(std::string_view path);

} // namespace cv
