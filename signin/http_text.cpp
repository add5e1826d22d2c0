/*
 * Small ASCII checks for HTTP text that do not depend on the locale.
 */
#include "signin/http_text.h"

#include <algorithm>

namespace cv {

char ascii_lower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c;
}

bool is_http_token(std::string_view text)
{
    auto is_token_char = [](char c) {
        // Blanks, control bytes, separators such as ":" and bytes above 127 all fail.
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || std::string_view("!#$%&'*+-.^_`|~").contains(c);
    };
    return !text.empty() && std::ranges::all_of(text, is_token_char);
}

} // namespace cv
