#include "appserver/cache_names.h"

#include "base/sha256.h"

namespace cv {

namespace {

bool is_hash_piece(std::string_view piece)
{
    if (piece.size() != 12)
        return false;
    for (char c : piece) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    }
    return true;
}

} // namespace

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
    text += '\n';
    text += target;
    return sha256_hex(text);
}

std::optional<std::string_view> hashed_name(std::string_view path)
{
    if (!path.starts_with("/art/"))
        return std::nullopt;
    auto segment = path.substr(path.rfind('/') + 1);
    auto dot = segment.find('.');
    while (dot != std::string_view::npos) {
        auto next = segment.find('.', dot + 1);
        auto piece = segment.substr(dot + 1, next == std::string_view::npos ? std::string_view::npos : next - dot - 1);
        if (is_hash_piece(piece))
            return piece;
        dot = next;
    }
    return std::nullopt;
}

std::optional<std::string> family_key(std::string_view path)
{
    auto hash = hashed_name(path);
    if (!hash)
        return std::nullopt;
    std::string family(path);
    std::string marked = "." + std::string(*hash) + ".";
    if (auto at = family.find(marked); at != std::string::npos)
        family.replace(at, marked.size(), "..");
    return family;
}

} // namespace cv
