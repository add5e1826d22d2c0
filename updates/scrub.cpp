#include "updates/scrub.h"

#include "records/utf8.h"

#include <vector>

namespace cv {

namespace {

constexpr std::string_view replacement = "\xEF\xBF\xBD";

char32_t decode(std::string_view sequence)
{
    auto byte = [&](size_t i) { return static_cast<char32_t>(static_cast<unsigned char>(sequence[i])); };
    switch (sequence.size()) {
    case 1:
        return byte(0);
    case 2:
        return (byte(0) & 0x1F) << 6 | (byte(1) & 0x3F);
    case 3:
        return (byte(0) & 0x0F) << 12 | (byte(1) & 0x3F) << 6 | (byte(2) & 0x3F);
    default:
        return (byte(0) & 0x07) << 18 | (byte(1) & 0x3F) << 12 | (byte(2) & 0x3F) << 6 | (byte(3) & 0x3F);
    }
}

// The Unicode White_Space property.
bool is_white_space(char32_t c)
{
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A)
        || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

// The text as UTF-8 sequences, each invalid byte replaced by U+FFFD.
std::vector<std::string_view> characters(std::string_view text)
{
    std::vector<std::string_view> result;
    while (!text.empty()) {
        size_t length = utf8_sequence_length(text);
        result.push_back(length == 0 ? replacement : text.substr(0, length));
        text.remove_prefix(length == 0 ? 1 : length);
    }
    return result;
}

std::string ascii_lowered(std::string_view text)
{
    std::string lowered(text);
    for (auto& c : lowered)
        c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    return lowered;
}

bool names_home(std::string_view lowered_word, std::string_view lowered_home)
{
    for (size_t at = lowered_word.find(lowered_home); at != std::string_view::npos; at = lowered_word.find(lowered_home, at + 1)) {
        size_t end = at + lowered_home.size();
        if (end == lowered_word.size() || lowered_word[end] == '/')
            return true;
    }
    return false;
}

bool names_user_folder(std::string_view word, std::string_view home)
{
    std::string lowered = ascii_lowered(word);
    for (std::string_view marker : {"\\users\\", "/home/", "/users/"}) {
        if (lowered.find(marker) != std::string::npos)
            return true;
    }
    while (home.size() > 1 && home.ends_with('/'))
        home.remove_suffix(1);
    // A home of "/" or none would match every path.
    return home.size() > 1 && home.starts_with('/') && names_home(lowered, ascii_lowered(home));
}

} // namespace

bool is_token_like(std::string_view word)
{
    for (char c : word) {
        bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '='
            || c == '+' || c == '/';
        if (!allowed)
            return false;
    }
    return true;
}

std::string scrub_word(std::string_view word, std::string_view home)
{
    auto cut = word.substr(0, word.find('?'));
    if (names_user_folder(cut, home))
        return "<path>";
    if (cut.size() >= 32 && is_token_like(cut))
        return "<redacted>";
    return std::string(cut);
}

std::string first_characters(std::string_view text, size_t limit)
{
    std::string result;
    size_t count = 0;
    for (auto character : characters(text)) {
        if (count++ == limit)
            break;
        result.append(character);
    }
    return result;
}

std::string scrub_text(std::string_view text, size_t limit, std::string_view home)
{
    std::vector<std::string> words;
    std::string word;
    bool in_word = false;
    for (auto character : characters(text)) {
        if (is_white_space(decode(character))) {
            if (in_word)
                words.push_back(scrub_word(word, home));
            word.clear();
            in_word = false;
        } else {
            word.append(character);
            in_word = true;
        }
    }
    if (in_word)
        words.push_back(scrub_word(word, home));

    std::string joined;
    for (size_t i = 0; i < words.size(); ++i) {
        if (i > 0)
            joined.push_back(' ');
        joined += words[i];
    }
    return first_characters(joined, limit);
}

} // namespace cv
