/*
 * Decides which server origin the program talks to and derives from an origin the texts that
 * depend on it. The environment value is decoded, trimmed of Unicode white space and trailing
 * slashes, and kept only if it starts with a web scheme; otherwise the built-in origin is used.
 * The WebSocket form of an origin feeds the page's content security policy.
 */
#include "signin/live_origin.h"

#include "base/version.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace cv {

namespace {

struct CodePoint {
    char32_t value;
    // Byte position and byte count in the decoded text, so that trimming by code point can cut the
    // original bytes.
    size_t offset;
    size_t length;
};

// Decodes UTF-8 strictly (no overlong forms, surrogates or values above U+10FFFF).
std::optional<std::vector<CodePoint>> decode_utf8(std::string_view text)
{
    std::vector<CodePoint> points;
    size_t i = 0;
    while (i < text.size()) {
        auto lead = static_cast<uint8_t>(text[i]);
        // Zero marks a byte that cannot start a character: a continuation byte, 0xC0 or 0xC1
        // (which could only begin overlong forms), or 0xF5 and above.
        size_t length = lead < 0x80 ? 1 : lead >= 0xC2 && lead < 0xE0 ? 2 : lead >= 0xE0 && lead < 0xF0 ? 3 : lead >= 0xF0 && lead < 0xF5 ? 4 : 0;
        if (length == 0 || i + length > text.size())
            return std::nullopt;
        // Keeps the lead byte's payload bits: mask 0x1F for two bytes, 0x0F for three, 0x07 for
        // four. For E2 80 A8 the value goes 0x2, 0x80, 0x2028.
        char32_t value = length == 1 ? lead : lead & (0xFF >> (length + 1));
        for (size_t k = 1; k < length; ++k) {
            auto next = static_cast<uint8_t>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                return std::nullopt;
            value = (value << 6) | (next & 0x3F);
        }
        // Two-byte overlong forms need no test here, as the lead byte check has already refused
        // them.
        bool overlong = (length == 3 && value < 0x800) || (length == 4 && value < 0x10000);
        if (overlong || (value >= 0xD800 && value <= 0xDFFF) || value > 0x10FFFF)
            return std::nullopt;
        points.push_back({value, i, length});
        i += length;
    }
    return points;
}

// Unicode's White_Space property.
bool is_white_space(char32_t c)
{
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

// The points must come from decoding this same text, since their offsets index into it. `last` is
// one past the end; text that is all white space gives an empty view.
std::string_view trim_white_space(std::string_view text, const std::vector<CodePoint>& points)
{
    size_t first = 0;
    size_t last = points.size();
    while (first < last && is_white_space(points[first].value))
        ++first;
    while (last > first && is_white_space(points[last - 1].value))
        --last;
    if (first == last)
        return {};
    size_t begin = points[first].offset;
    size_t end = points[last - 1].offset + points[last - 1].length;
    return text.substr(begin, end - begin);
}

} // namespace

LiveServerOrigin server_origin()
{
    const char* value = std::getenv("CV_DESKTOP_SERVER");
    return server_origin_from(value ? std::optional<std::string_view>(value) : std::nullopt);
}

LiveServerOrigin server_origin_from(std::optional<std::string_view> env_value)
{
    std::string_view text = env_value.value_or("");
    auto points = decode_utf8(text);
    // A value that is not valid UTF-8 becomes empty and so ends at the built-in origin, like an
    // unset one.
    text = points ? trim_white_space(text, *points) : std::string_view{};
    while (text.ends_with('/'))
        text.remove_suffix(1);
    if (text.starts_with("https://") || text.starts_with("http://"))
        return LiveServerOrigin(text);
    return LiveServerOrigin(builtin_server_origin);
}

std::string websocket_origin(std::string_view origin)
{
    // The numbers 8 and 7 are the lengths of the two prefixes. Text with neither scheme is
    // returned unchanged.
    if (origin.starts_with("https://"))
        return "wss://" + std::string(origin.substr(8));
    if (origin.starts_with("http://"))
        return "ws://" + std::string(origin.substr(7));
    return std::string(origin);
}

std::string page_csp(std::string_view origin)
{
    return "default-src 'self'; script-src 'self'; style-src 'self' 'unsafe-inline'; img-src 'self' data: blob:; connect-src 'self' "
        + websocket_origin(origin)
        + " ipc: http://ipc.localhost; font-src 'self'; object-src 'none'; base-uri 'none'; form-action 'self'; frame-ancestors 'none'";
}

std::string_view window_title()
{
    return product_name;
}

} // namespace cv
