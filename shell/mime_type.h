#pragma once

#include <string_view>

namespace cv {

// The MIME type of a file from its first bytes, else from the ending of its path. Paths ending
// in ".svg" go by the ending only. The text has no character-set parameter.
std::string_view mime_type_for(std::string_view bytes, std::string_view path);

} // namespace cv
