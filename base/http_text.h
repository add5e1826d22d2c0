#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace cv {

// The text rules of HTTP heads that several modules share.

// "A"-"Z" folded to "a"-"z"; every other byte unchanged.
char ascii_lower(char c);

// The text with "A"-"Z" folded to "a"-"z"; other bytes unchanged.
std::string ascii_lower_case(std::string_view text);

// True for a non-empty HTTP token: a method or a header name.
bool is_http_token(std::string_view text);

// The text without blanks, tabs and line ends at either end.
std::string_view trim_white_space(std::string_view text);

// The text without blanks and tabs at either end: HTTP's optional white space.
std::string_view trim_blanks(std::string_view text);

// Whether the text can go out as an HTTP header value: no control byte but tab, no DEL.
bool is_sendable_header_value(std::string_view value);

// An unsigned 64-bit decimal number, an optional leading "+" allowed; nothing for an empty
// text, a sign alone, any other character or an overflow.
std::optional<uint64_t> read_unsigned_decimal(std::string_view text);

} // namespace cv
