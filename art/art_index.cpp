/*
 * Reads an art index from disk, checks it as a whole and turns its entry list into lookup tables.
 * `load_index` does no checks itself, so an index from elsewhere should pass `is_valid_index`
 * first.
 */
#include "art/art_index.h"

#include "art/art_paths.h"
#include "base/whole_file.h"
#include "net/live_request.h"

#include <algorithm>

namespace cv {

bool is_valid_index(const Index& index)
{
    return index.version == 1 && index.entries.size() <= max_index_entries &&
        std::ranges::all_of(index.entries, [](const Entry& entry) {
            return is_hash_text(entry.sha256) && is_art_path(entry.path);
        });
}

std::optional<Index> read_index_file(const std::filesystem::path& file)
{
    auto text = read_whole_file(file, live_body_limit);
    if (!text)
        return std::nullopt;
    auto index = read_index(*text);
    if (!index || !is_valid_index(*index))
        return std::nullopt;
    return std::move(*index);
}

LoadedIndex load_index(const Index& index)
{
    LoadedIndex loaded{.id = index.id, .blobs = {}, .sizes = {}};
    loaded.blobs.reserve(index.entries.size());
    for (const auto& entry : index.entries) {
        loaded.blobs.insert_or_assign(entry.path, entry.sha256);
        // A blob seen for the first time starts at 0. Declared sizes of 10 and then 7 leave 10.
        auto& size = loaded.sizes[entry.sha256];
        size = std::max(size, entry.bytes);
    }
    return loaded;
}

} // namespace cv
