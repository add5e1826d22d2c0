#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace cv {

// The text without blanks, tabs and line ends at either end.
std::string_view trim_white_space(std::string_view text);

// The text with "A"-"Z" folded to "a"-"z"; other bytes unchanged.
std::string ascii_lower_case(std::string_view text);

// Whether the text can go out as an HTTP header value: no control byte but tab, no DEL.
bool is_sendable_header_value(std::string_view value);

// An unsigned 64-bit decimal number, an optional leading "+" allowed; nothing for an empty
// text, a sign alone, any other character or an overflow.
std::optional<uint64_t> read_unsigned_decimal(std::string_view text);

} // namespace cv
