#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace cv {

// Standard base64 with padding. Decoding refuses white space, a length that is not a
// multiple of 4, characters outside the alphabet and a text that is not the one encoding of its
// bytes (unused bits of the last symbol set).
std::string encode_base64(std::string_view bytes);
std::optional<std::string> decode_base64(std::string_view text);

} // namespace cv
