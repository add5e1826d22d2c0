#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace cv {

// The length of the well-formed UTF-8 sequence at the start of `text` (no
// overlong forms, no encoded surrogates, nothing above U+10FFFF), or 0 when
// none starts there.
std::size_t utf8_sequence_length(std::string_view text);

bool is_valid_utf8(std::string_view text);

// The text with each byte that starts no well-formed sequence replaced by U+FFFD.
std::string with_invalid_utf8_replaced(std::string_view text);

} // namespace cv
