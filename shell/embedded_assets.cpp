/*
 * Turns a request path or an exact key into the bytes of one entry of a sorted table. A request
 * path is decoded and tried as several candidates, each normalised into a key and found by binary
 * search. Matches are decompressed on each call, so no state is shared.
 */
#include "shell/embedded_assets.h"

#include "shell/brotli_stream.h"
#include "shell/request_path.h"

#include <algorithm>
#include <vector>

namespace cv {

// The loop also runs when start equals the size, so an empty candidate gives "/". "a//b/./c" gives
// "/a/b/c", "./a" gives "/./a", and ".." stays an ordinary component.
std::string asset_key(std::string_view candidate)
{
    std::vector<std::string_view> components;
    size_t start = 0;
    while (start <= candidate.size()) {
        size_t end = candidate.find_first_of("/\\", start);
        if (end == std::string_view::npos)
            end = candidate.size();
        auto component = candidate.substr(start, end - start);
        // Only a "." at the very start is kept.
        if (!component.empty() && (component != "." || start == 0))
            components.push_back(component);
        start = end + 1;
    }
    std::string key = "/";
    for (size_t i = 0; i < components.size(); ++i) {
        if (i > 0)
            key += '/';
        key += components[i];
    }
    return key;
}

namespace {

const EmbeddedAssetEntry* find_entry(EmbeddedAssetTable table, std::string_view key)
{
    // This finds the first key not less than the wanted one, so the test below must still reject a
    // mere neighbour.
    auto entry = std::ranges::lower_bound(table, key, {}, &EmbeddedAssetEntry::key);
    if (entry == table.end() || entry->key != key)
        return nullptr;
    return &*entry;
}

} // namespace

std::optional<std::string> lookup_asset(EmbeddedAssetTable table, std::string_view key)
{
    auto entry = find_entry(table, key);
    if (!entry)
        return std::nullopt;
    return brotli_decompress(entry->compressed);
}

std::optional<std::string> lookup_asset(std::string_view key)
{
    return lookup_asset(builtin_asset_table(), key);
}

std::optional<EmbeddedFile> resolve_asset(EmbeddedAssetTable table, std::string_view path)
{
    if (path.ends_with('/'))
        path.remove_suffix(1);
    std::string name = decode_request_path(path);
    if (name.empty())
        name = "index.html";
    else if (name.starts_with('/'))
        name.erase(0, 1);
    // For "/play/" the keys tried are "/play", "/play.html", "/play/index.html" and "/index.html".
    // An entry that fails to decompress is passed over like an absent one.
    const std::string candidates[] = {name, name + ".html", name + "/index.html", "index.html"};
    for (const auto& candidate : candidates) {
        auto entry = find_entry(table, asset_key(candidate));
        if (!entry)
            continue;
        if (auto bytes = brotli_decompress(entry->compressed)) {
            // The type is worked out before the bytes are moved away, and from the requested name,
            // not the candidate.
            std::string mime_type(mime_type_for(*bytes, name));
            return EmbeddedFile{std::move(*bytes), std::move(mime_type), entry->compressed};
        }
    }
    return std::nullopt;
}

std::optional<EmbeddedFile> resolve_asset(std::string_view path)
{
    return resolve_asset(builtin_asset_table(), path);
}

} // namespace cv
