/*
 * Takes user paths and token-like words out of a text and limits its length. Invalid UTF-8 is
 * replaced first, then each word is scrubbed and the words are joined with single blanks. The cut
 * to the limit comes last: a token shortened before the check could fall below the 32 bytes that
 * give it away.
 */
#include "updates/scrub.h"

#include "base/http_text.h"
#include "base/setting_text.h"
#include "base/utf8.h"

#include <algorithm>

namespace cv {

namespace {

bool names_home(std::string_view lowered_word, std::string_view lowered_home)
{
    // Tries each occurrence, as the first may be only the start of a longer name: for "/srv/app",
    // the word "/srv/apps:/srv/app/x" matches at the second.
    for (size_t at = lowered_word.find(lowered_home); at != std::string_view::npos; at = lowered_word.find(lowered_home, at + 1)) {
        size_t end = at + lowered_home.size();
        if (end == lowered_word.size() || lowered_word[end] == '/')
            return true;
    }
    return false;
}

bool names_user_folder(std::string_view word, std::string_view home)
{
    std::string lowered = ascii_lower_case(word);
    for (std::string_view marker : {"\\users\\", "/home/", "/users/"}) {
        if (lowered.find(marker) != std::string::npos)
            return true;
    }
    // names_home expects the slash after the home, so "/srv/app/" is shortened to "/srv/app".
    while (home.size() > 1 && home.ends_with('/'))
        home.remove_suffix(1);
    // A home of "/" or none would match every path.
    return home.size() > 1 && home.starts_with('/') && names_home(lowered, ascii_lower_case(home));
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
    // A query is dropped before the tests, so its characters cannot keep a long token from being
    // recognized.
    auto cut = word.substr(0, word.find('?'));
    if (names_user_folder(cut, home))
        return "<path>";
    if (cut.size() >= 32 && is_token_like(cut))
        return "<redacted>";
    return std::string(cut);
}

std::string first_characters(std::string_view text, size_t limit)
{
    size_t end = 0;
    // Counts characters, not bytes. Each step takes at least one byte, so a sequence length of 0
    // cannot stall `end`.
    for (size_t count = 0; count < limit && end < text.size(); ++count)
        end += std::max<size_t>(1, utf8_sequence_length(text.substr(end)));
    return std::string(text.substr(0, end));
}

std::string scrub_text(std::string_view text, size_t limit, std::string_view home)
{
    auto words = setting_words(with_invalid_utf8_replaced(text));
    std::string joined;
    for (size_t i = 0; i < words.size(); ++i) {
        if (i > 0)
            joined.push_back(' ');
        joined += scrub_word(words[i], home);
    }
    return first_characters(joined, limit);
}

} // namespace cv
