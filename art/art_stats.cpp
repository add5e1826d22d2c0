/*
 * Builds the JSON report on the art store. Hand-out, damage and prefetch figures come from the
 * store's atomic counters, while the kept blobs are counted by listing the user folder anew on
 * each call. No lock spans the whole report, so its parts may stem from slightly different
 * moments.
 */
#include "art/art_stats.h"

#include "art/art_paths.h"
#include "art/blob_folder.h"

namespace cv {

namespace {

nlohmann::json count_object(uint64_t bytes, uint64_t files)
{
    return nlohmann::json{{"bytes", bytes}, {"files", files}};
}

nlohmann::json handed_out(const ArtBlobStore& store, ArtSource source)
{
    const auto& count = store.handed_out[static_cast<size_t>(source)];
    // The two counters are read one after the other, so a hand-out in between can show in one
    // figure and not in the other.
    return count_object(count.bytes.load(), count.files.load());
}

// From a fresh listing; a folder that cannot be listed, or is a link, holds nothing.
nlohmann::json kept_blobs(const ArtBlobStore& store)
{
    uint64_t files = 0;
    uint64_t bytes = 0;
    auto folder = BlobFolder::open(store.user_dir);
    for (const auto& file : (folder ? folder->files() : std::nullopt).value_or(std::vector<BlobFolder::File>{})) {
        // Temporary files and other strays are left out of both totals.
        if (!is_hash_text(file.name))
            continue;
        ++files;
        bytes += file.size;
    }
    return count_object(bytes, files);
}

} // namespace

std::optional<std::string> art_index_id(const ArtBlobStore& store)
{
    if (auto live = live_index(store))
        return live->id;
    if (!store.installed_index.id.empty())
        return store.installed_index.id;
    return std::nullopt;
}

uint64_t installed_file_count(const ArtBlobStore& store)
{
    return store.installed_index.blobs.size();
}

nlohmann::json art_stats(const ArtBlobStore& store)
{
    // No id becomes JSON null below, while an empty id of a live index stays an empty string.
    auto id = art_index_id(store);
    return nlohmann::json{
        {"cache", handed_out(store, ArtSource::Cache)},
        {"damaged", store.damaged.load()},
        {"index",
            {
                {"id", id ? nlohmann::json(*id) : nlohmann::json(nullptr)},
                {"installedFiles", installed_file_count(store)},
                {"state", display_name(store.state.load())},
            }},
        {"installed", handed_out(store, ArtSource::Installed)},
        {"kept", kept_blobs(store)},
        {"network", handed_out(store, ArtSource::Network)},
        {"prefetch",
            {
                {"bytes", store.prefetch_bytes.load()},
                {"done", store.prefetch_done.load()},
                {"pending", store.prefetch_pending.load()},
            }},
    };
}

} // namespace cv
