/*
 * Trims and splits settings by code point instead of byte, as some white space takes several bytes
 * in UTF-8. Both public functions decode the whole value first, then use the recorded byte offsets
 * to cut the original text.
 */
#include "base/setting_text.h"

#include "base/utf8.h"

namespace cv {

namespace {

// One decoded character and where its bytes lie in the text.
struct CodePoint {
    char32_t value;
    size_t offset;
    size_t length;
};

// Decodes UTF-8 strictly (no overlong forms, surrogates or values above U+10FFFF).
std::optional<std::vector<CodePoint>> decode_utf8(std::string_view text)
{
    std::vector<CodePoint> points;
    size_t i = 0;
    while (i < text.size()) {
        size_t length = utf8_sequence_length(text.substr(i));
        if (length == 0)
            return std::nullopt;
        auto lead = static_cast<unsigned char>(text[i]);
        // The shift leaves the lead byte's payload bits. For E2 80 89 the mask is 0x0F, giving 2;
        // the next bytes add six bits each: 0x80, then 0x2009.
        char32_t value = length == 1 ? lead : lead & (0xFF >> (length + 1));
        for (size_t k = 1; k < length; ++k)
            value = (value << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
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

} // namespace

std::optional<std::string_view> trimmed_setting(std::string_view value)
{
    auto points = decode_utf8(value);
    if (!points)
        return std::nullopt;
    size_t first = 0;
    size_t last = points->size();
    while (first < last && is_white_space((*points)[first].value))
        ++first;
    while (last > first && is_white_space((*points)[last - 1].value))
        --last;
    // All white space gives an empty text, not nothing; past here at least one point remains, so
    // last - 1 is a valid index.
    if (first == last)
        return std::string_view();
    size_t begin = (*points)[first].offset;
    size_t end = (*points)[last - 1].offset + (*points)[last - 1].length;
    return value.substr(begin, end - begin);
}

// Invalid UTF-8 gives no words, just as a blank value does. " a  bc" gives "a" at the blank after
// it and "bc" after the loop.
std::vector<std::string> setting_words(std::string_view value)
{
    std::vector<std::string> words;
    auto points = decode_utf8(value);
    if (!points)
        return words;
    std::optional<size_t> word_start;
    for (const auto& point : *points) {
        if (is_white_space(point.value)) {
            if (word_start)
                words.emplace_back(value.substr(*word_start, point.offset - *word_start));
            word_start.reset();
        } else if (!word_start) {
            word_start = point.offset;
        }
    }
    if (word_start)
        words.emplace_back(value.substr(*word_start));
    return words;
}

} // namespace cv
