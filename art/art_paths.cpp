/*
 * Holds the text rules for art paths and the hashes within them. The functions look only at the
 * characters, never at the disk, and the parts they return are views into the caller's path, which
 * must outlive them.
 */
#include "art/art_paths.h"

#include <algorithm>

namespace cv {

namespace {

constexpr std::string_view art_prefix = "/art/";

bool is_lower_hex(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}

bool is_any_hex(char c)
{
    return is_lower_hex(c) || (c >= 'A' && c <= 'F');
}

bool is_art_path_char(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' || c == '.' ||
        c == '_' || c == '-';
}

} // namespace

bool is_art_path(std::string_view path)
{
    // Two dots in a row are refused anywhere, even inside a name such as "a..b". The character set
    // also excludes "%", "?" and the backslash.
    return path.size() >= 5 && path.starts_with(art_prefix) && path != "/art/index.json" &&
        path.find("..") == std::string_view::npos && std::ranges::all_of(path, is_art_path_char);
}

std::optional<std::string_view> hashed_name(std::string_view path)
{
    if (!path.starts_with(art_prefix))
        return std::nullopt;
    // The prefix check guarantees a "/", so `rfind` finds one.
    auto last = path.substr(path.rfind('/') + 1);
    auto first_dot = last.find('.');
    if (first_dot == std::string_view::npos)
        return std::nullopt;
    // The part before the first dot is never taken as the hash: "/art/tiles.0123456789ab.png"
    // gives "0123456789ab", but "/art/0123456789ab.png" gives nothing.
    auto rest = last.substr(first_dot + 1);
    while (true) {
        auto end = rest.find('.');
        auto part = rest.substr(0, end);
        if (part.size() == 12 && std::ranges::all_of(part, is_lower_hex))
            return part;
        if (end == std::string_view::npos)
            return std::nullopt;
        rest.remove_prefix(end + 1);
    }
}

bool is_hash_text(std::string_view text)
{
    return text.size() == 64 && std::ranges::all_of(text, is_lower_hex);
}

std::optional<std::string_view> audio_stem(std::string_view path)
{
    if (!path.ends_with(".ogg") && !path.ends_with(".mp3"))
        return std::nullopt;
    auto extension_dot = path.size() - 4;
    // For a bare ".ogg" the subtraction below would wrap around.
    if (extension_dot == 0)
        return std::nullopt;
    auto dot = path.rfind('.', extension_dot - 1);
    // The 17 is a dot, 12 hash digits and a 4-character extension. "/art/a.0123456789ab.ogg" has
    // its dot at 6 and a size of 23, so the stem is "/art/a".
    if (dot == std::string_view::npos || path.size() != dot + 17)
        return std::nullopt;
    // Capital digits count here, unlike in `hashed_name`.
    if (!std::ranges::all_of(path.substr(dot + 1, 12), is_any_hex))
        return std::nullopt;
    return path.substr(0, dot);
}

} // namespace cv
