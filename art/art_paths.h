#pragma once

#include <optional>
#include <string_view>

namespace cv {

// A request path the art store may answer: "/art/" and more of [A-Za-z0-9/._-], no "..",
// and not the index itself.
bool is_art_path(std::string_view path);

// The 12 lower-case hexadecimal characters that a content-hashed art name carries as one of
// the dot-separated parts after the first "." of its last segment.
std::optional<std::string_view> hashed_name(std::string_view path);

// A blob name: exactly 64 characters of "0"-"9" and "a"-"f".
bool is_hash_text(std::string_view text);

// The path of a content-hashed ".ogg" or ".mp3" file without its ".<12 hex>.<ext>" ending,
// so the two encodings of one sound share it.
std::optional<std::string_view> audio_stem(std::string_view path);

} // namespace cv
