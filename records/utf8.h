#pragma once

#include <cstddef>
#include <string_view>

namespace cv {

// The length of the well-formed UTF-8 sequence at the start of `text` (no
// overlong forms, no encoded surrogates, nothing above U+10FFFF), or 0 when
// none starts there.
std::size_t utf8_sequence_length(std::string_view text);

} // namespace cv
