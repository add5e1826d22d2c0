/*
 * Derives the names that cache entries are stored and grouped under: request_target joins path and
 * query, cache_key hashes that with the origin, and family_key blanks the content hash.
 */
#include "appserver/cache/cache_names.h"

#include "base/sha256.h"

namespace cv {

std::string request_target(std::string_view path, std::string_view query)
{
    std::string target(path);
    if (!query.empty()) {
        target += '?';
        target += query;
    }
    return target;
}

std::string cache_key(std::string_view origin, std::string_view target)
{
    std::string text;
    text.reserve(origin.size() + 1 + target.size());
    text += origin;
    // Keeps the border between the parts in the hash; without it "ab" with "c" and "a" with "bc"
    // would share a key.
    text += '\n';
    text += target;
    return sha256_hex(text);
}

std::optional<std::string> family_key(std::string_view path)
{
    auto hash = hashed_name(path);
    if (!hash)
        return std::nullopt;
    std::string family(path);
    std::string marked = "." + std::string(*hash) + ".";
    // For a hash H, "/art/x.H.png" becomes "/art/x..png", the same for each version of the file.
    if (auto at = family.find(marked); at != std::string::npos)
        family.replace(at, marked.size(), "..");
    return family;
}

} // namespace cv
