/*
 * Decodes in two passes: escapes become raw bytes first, then those bytes are checked as UTF-8 and
 * rebuilt. That order matters because one character may be spread over several escapes, as in
 * "%C3%A9" for U+00E9. The result is valid UTF-8 for any input.
 */
#include "shell/request_path.h"

#include <optional>

namespace cv {

namespace {

constexpr std::string_view replacement_character = "\xEF\xBF\xBD";

std::optional<int> hex_value(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return std::nullopt;
}

// One pass only: "%2541" becomes "%41" and is not decoded again.
std::string percent_decode(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // Both digits must lie inside the text, so a trailing "%4" is copied unchanged.
        if (text[i] == '%' && i + 2 < text.size()) {
            auto high = hex_value(text[i + 1]);
            auto low = hex_value(text[i + 2]);
            if (high && low) {
                out += static_cast<char>(*high * 16 + *low);
                i += 2;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

// The length of the sequence that a lead byte starts (0 for a byte that starts none) and the
// range its second byte must fall in, which rules out overlong forms, surrogates and code points
// above U+10FFFF.
struct LeadByte {
    size_t length;
    unsigned char second_low;
    unsigned char second_high;
};

LeadByte lead_byte(unsigned char byte)
{
    if (byte < 0x80)
        return {1, 0, 0};
    if (byte >= 0xC2 && byte <= 0xDF)
        return {2, 0x80, 0xBF};
    if (byte == 0xE0)
        return {3, 0xA0, 0xBF};
    // Tested before the wider E1 to EF range, which contains this byte and would let the
    // surrogates through.
    if (byte == 0xED)
        return {3, 0x80, 0x9F};
    if (byte >= 0xE1 && byte <= 0xEF)
        return {3, 0x80, 0xBF};
    if (byte == 0xF0)
        return {4, 0x90, 0xBF};
    if (byte >= 0xF1 && byte <= 0xF3)
        return {4, 0x80, 0xBF};
    if (byte == 0xF4)
        return {4, 0x80, 0x8F};
    // Continuation bytes 80 to BF, and C0, C1 and F5 to FF, start no sequence.
    return {0, 0, 0};
}

std::string utf8_lossy(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    size_t i = 0;
    while (i < bytes.size()) {
        auto lead = lead_byte(static_cast<unsigned char>(bytes[i]));
        if (lead.length == 0) {
            out += replacement_character;
            ++i;
            continue;
        }
        size_t valid = 1;
        while (valid < lead.length && i + valid < bytes.size()) {
            auto byte = static_cast<unsigned char>(bytes[i + valid]);
            bool fits = valid == 1 ? (byte >= lead.second_low && byte <= lead.second_high)
                                   : (byte >= 0x80 && byte <= 0xBF);
            if (!fits)
                break;
            ++valid;
        }
        // A cut or broken sequence gives one replacement for its valid part: E2 82 41 yields
        // U+FFFD and then "A". At least one byte is consumed, so the loop always advances.
        if (valid == lead.length)
            out += bytes.substr(i, valid);
        else
            out += replacement_character;
        i += valid;
    }
    return out;
}

} // namespace

std::string decode_request_path(std::string_view path)
{
    return utf8_lossy(percent_decode(path));
}

} // namespace cv
