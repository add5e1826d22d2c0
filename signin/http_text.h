#pragma once

#include <string_view>

namespace cv {

// "A"-"Z" folded to "a"-"z"; every other byte unchanged.
char ascii_lower(char c);

// True for a non-empty HTTP token: a method or a header name.
bool is_http_token(std::string_view text);

} // namespace cv
