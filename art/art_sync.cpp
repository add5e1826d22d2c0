/*
 * Refreshes the live index from the server and fetches the blobs it newly calls for. A valid index
 * is written to disk, swapped in and used to clear out the user folder, and then the remaining
 * downloads go to a background thread. With no valid index the previous one stays in force and
 * only the state changes. Either way the refresh ends by settling the store, so waiting requests
 * go on.
 */
#include "art/art_sync.h"

#include "art/art_paths.h"
#include "art/art_serving.h"
#include "art/blob_folder.h"
#include "base/atomic_file.h"
#include "base/named_thread.h"

namespace cv {

namespace {

constexpr auto index_fetch_timeout = std::chrono::seconds(15);
constexpr auto prefetch_timeout = std::chrono::seconds(300);

struct Fetched {
    IndexState state = IndexState::Offline;
    std::optional<Index> index;
    std::string body;
};

// A 404 or a body that is not a valid index gives NoIndex. A failed request or another status,
// such as 503, returns the default Fetched, whose state is Offline.
Fetched fetch_index(const ArtBlobStore& store)
{
    auto response = fetch_art(store, "/art/index.json", index_fetch_timeout);
    if (!response)
        return {};
    if (response->status == 404)
        return {.state = IndexState::NoIndex};
    if (response->status != 200)
        return {};
    auto index = read_index(response->body);
    if (!index || !is_valid_index(*index))
        return {.state = IndexState::NoIndex};
    return {.state = IndexState::Live, .index = std::move(*index), .body = std::move(response->body)};
}

// The stems are views into the entries' paths, so the entries must outlive the set.
// "/art/a.0123456789ab.ogg" gives "/art/a", which an MP3 of the same sound shares whatever its own
// hash.
std::unordered_set<std::string_view> ogg_stems_of(const std::vector<Entry>& entries)
{
    std::unordered_set<std::string_view> stems;
    for (const auto& entry : entries) {
        if (!entry.path.ends_with(".ogg"))
            continue;
        if (auto stem = audio_stem(entry.path))
            stems.insert(*stem);
    }
    return stems;
}

// Every file of "blobs" that is neither a blob of either index nor named like one goes,
// leftover temporary files included; links and folders stay.
void remove_unreferenced(const ArtBlobStore& store, const std::unordered_set<std::string_view>& referenced)
{
    auto folder = BlobFolder::open(store.user_dir);
    if (!folder)
        return;
    auto files = folder->files();
    if (!files)
        return;
    for (const auto& file : *files) {
        if (!is_hash_text(file.name) || !referenced.contains(file.name))
            folder->remove(file.name);
    }
}

void start_prefetch(const std::shared_ptr<ArtBlobStore>& store, std::vector<Entry> list)
{
    // Both counters are set before the thread starts, or its first increments could be lost.
    // prefetch_pending keeps the full length of the list, so 10 pending and 3 done means 7 to go.
    store->prefetch_pending.store(list.size());
    store->prefetch_done.store(0);
    (void)start_named_thread("art-prefetch", [store, list = std::move(list)] { prefetch_art(store, list); });
}

} // namespace

IndexState sync_art_index(const std::shared_ptr<ArtBlobStore>& store, bool prefetch)
{
    auto fetched = fetch_index(*store);
    if (fetched.index) {
        (void)write_atomically(store->user_dir / "index.json", fetched.body);
        const auto& entries = fetched.index->entries;
        auto list = prefetch_list(entries, ogg_stems_of(entries), *store);

        replace_live_index(*store, std::make_shared<const LoadedIndex>(load_index(*fetched.index)));
        // Holds views into the entries and the installed index, both of which stay unchanged
        // during the clean-up. Installed hashes count too, so a user copy that stands in for a
        // missing or damaged installed blob is kept.
        std::unordered_set<std::string_view> referenced;
        referenced.reserve(entries.size() + store->installed_index.blobs.size());
        for (const auto& entry : entries)
            referenced.insert(entry.sha256);
        for (const auto& [path, hash] : store->installed_index.blobs)
            referenced.insert(hash);
        remove_unreferenced(*store, referenced);

        if (prefetch && !list.empty())
            start_prefetch(store, std::move(list));
    }
    // The state must be stored before the store settles: a woken request reads it at once and
    // would turn its path away if it still saw Pending.
    store->state.store(fetched.state);
    mark_settled(*store);
    return fetched.state;
}

std::vector<Entry> prefetch_list(const std::vector<Entry>& entries, const std::unordered_set<std::string_view>& ogg_stems,
    const ArtBlobStore& store)
{
    std::vector<Entry> list;
    std::unordered_set<std::string_view> taken;
    for (const auto& entry : entries) {
        if (entry.path.ends_with(".mp3")) {
            auto stem = audio_stem(entry.path);
            if (stem && ogg_stems.contains(*stem))
                continue;
        }
        // The insert fails for a hash already listed, so two paths with the same content lead to
        // one download.
        if (blob_present(store, entry.sha256) || !taken.insert(entry.sha256).second)
            continue;
        list.push_back(entry);
    }
    return list;
}

void prefetch_art(const std::shared_ptr<ArtBlobStore>& store, const std::vector<Entry>& list)
{
    auto& network_bytes = store->handed_out[static_cast<size_t>(ArtSource::Network)].bytes;
    for (const auto& entry : list) {
        // Looks again, since a page request may have fetched the blob after the list was made.
        if (!blob_present(*store, entry.sha256)) {
            auto before = network_bytes.load();
            if (ensure_blob(*store, entry.path, entry.sha256, prefetch_timeout)) {
                // Only the network counter is compared, so a blob taken from the blob source does
                // not itself add to the figure; 5000 before and 5300 after adds 300.
                auto after = network_bytes.load();
                store->prefetch_bytes.fetch_add(after > before ? after - before : 0);
            }
        }
        // Counts failed and skipped entries as well, so the figure reaches the length of the list.
        store->prefetch_done.fetch_add(1);
    }
}

} // namespace cv
