#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace cv {

// Decompresses one complete Brotli stream; nothing if it is damaged, cut short or followed by
// other bytes.
std::optional<std::string> brotli_decompress(std::string_view compressed);

} // namespace cv
