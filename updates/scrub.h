#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace cv {

// True when every byte is an ASCII letter or digit or one of "-", "_", "=", "+", "/".
bool is_token_like(std::string_view word);

// One word of a crash report: cut before its first "?"; "<path>" when it names a user's
// folder (ASCII case ignored: "\users\", "/users/", "/home/", or the home folder itself
// followed by "/" or the end); "<redacted>" when it is 32 bytes or longer and token-like;
// else the cut word.
std::string scrub_word(std::string_view word, std::string_view home);

// The first `limit` characters (Unicode scalar values) of UTF-8 text; a byte that starts no
// well-formed sequence counts as one.
std::string first_characters(std::string_view text, size_t limit);

// Invalid UTF-8 becomes U+FFFD; the words (split at runs of Unicode white space) are
// scrubbed and joined with single blanks, and the result is cut to `limit` characters.
std::string scrub_text(std::string_view text, size_t limit, std::string_view home);

} // namespace cv
