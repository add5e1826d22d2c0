#pragma once

#include "base/error.h"

#include <string>
#include <string_view>

namespace cv {

// One Brotli stream of the bytes at the best quality and the largest standard window, as the
// program's asset table stores them.
Result<std::string> brotli_compress(std::string_view bytes);

} // namespace cv
