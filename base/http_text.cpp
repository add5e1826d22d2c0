/*
 * Implements small text rules on single bytes, independent of the locale. The trimming functions
 * return views into the caller's text, which must outlive them.
 */
#include "base/http_text.h"

#include <algorithm>
#include <charconv>

namespace cv {

namespace {

bool is_white_space(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

} // namespace

char ascii_lower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c;
}

std::string ascii_lower_case(std::string_view text)
{
    std::string lowered(text);
    std::ranges::transform(lowered, lowered.begin(), ascii_lower);
    return lowered;
}

bool is_http_token(std::string_view text)
{
    auto is_token_char = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || std::string_view("!#$%&'*+-.^_`|~").contains(c);
    };
    // all_of is true for an empty text, hence the separate test.
    return !text.empty() && std::ranges::all_of(text, is_token_char);
}

std::string_view trim_white_space(std::string_view text)
{
    while (!text.empty() && is_white_space(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && is_white_space(text.back()))
        text.remove_suffix(1);
    return text;
}

std::string_view trim_blanks(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

bool is_sendable_header_value(std::string_view value)
{
    return std::ranges::none_of(value, [](char c) {
        // Where char is signed, bytes from 0x80 up would be negative and count as control bytes
        // without this cast.
        auto byte = static_cast<unsigned char>(c);
        return (byte < 32 && byte != '\t') || byte == 127;
    });
}

std::optional<uint64_t> read_unsigned_decimal(std::string_view text)
{
    if (text.starts_with('+'))
        text.remove_prefix(1);
    // A digit must follow the one optional plus: "+7" gives 7, while "+", "++7" and "-7" give
    // nothing.
    if (text.empty() || text.front() < '0' || text.front() > '9')
        return std::nullopt;
    uint64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first other character, so "12x" reads 12 but leaves end short of the
    // text's end.
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

} // namespace cv
