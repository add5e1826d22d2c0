#pragma once

#include "appserver/cache/byte_ranges.h"
#include "records/records.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace cv {

// Where an answer of the cached forwarding came from. The order indexes the counters.
enum class CacheSource { Disk, Revalidated, Network, Stale };

// "disk", "revalidated", "network" or "stale": the form used in the X-CV-Cache header and the statistics.
std::string_view cache_source_name(CacheSource source);

struct CacheEntry {
    Meta meta;
    // The stored body, or only the bytes of `part` when the entry was read for a Range header.
    std::string body;
    std::optional<StoredPart> part;
};

struct ListedEntry {
    std::string key;
    Meta meta;
    // The ".bin" file's size; 0 when it is missing or unreadable.
    uint64_t size = 0;
};

struct CacheUsage {
    uint64_t files = 0;
    uint64_t bytes = 0;
};

// The live server's answers to the page's GETs of game and art files, kept on disk (the
// layout is in entry_files.h). One store per run, shared by every request thread and worker.
// No operation reports a failure: a store that cannot write simply keeps nothing.
class ResponseCache {
public:
    explicit ResponseCache(std::filesystem::path root);

    const std::filesystem::path& root() const { return root_; }

    std::optional<Meta> get_meta(std::string_view key) const;
    // The Meta and the body; nothing unless both files read.
    std::optional<CacheEntry> get(std::string_view key) const;
    // The Meta and the bytes of the body that the Range header asks for (the whole body when
    // it asks for none that can be served), read alone from the stored body.
    std::optional<CacheEntry> get_part(std::string_view key, std::optional<std::string_view> range_header) const;
    // The body goes in before the Meta; see entry_files.h for why a crash at any point leaves
    // the old entry or the new one.
    void put(std::string_view key, const Meta& meta, std::string_view body);
    // Replaces the Meta of an entry confirmed by a 304, only while the entry still holds the
    // Meta it was read with: a body stored meanwhile by another writer keeps its own Meta.
    void put_meta(std::string_view key, const Meta& previous, const Meta& meta);
    // The ".json" goes first, so the entry stops existing before its body does.
    void delete_entry(std::string_view key);

    // Every readable entry, in the folder's listing order.
    std::vector<ListedEntry> list() const;
    // The listed entries' number and body sizes: counted from the listing once, then kept as
    // entries are stored and removed.
    CacheUsage usage() const;

    // The lock that serialises the cached forwarding of one key.
    std::shared_ptr<std::mutex> lock_for(std::string_view key);
    // True when the key was not being refreshed in the background (it is now).
    bool begin_revalidation(std::string_view key);
    void end_revalidation(std::string_view key);

    void count_answer(CacheSource source, uint64_t length);
    // {"disk": {"files": answers, "bytes": bytes}, "revalidated": ..., "network": ..., "stale": ...}
    nlohmann::json source_stats() const;

    // Keeps per family of content-hashed art names only the entry stored last; the number deleted.
    size_t remove_older_versions();
    // Deletes the entries whose Meta's path the predicate accepts; the number deleted.
    size_t delete_where(const std::function<bool(std::string_view path)>& predicate);

    // The stored body for (origin, target) whatever its age: what the art store may re-use.
    std::optional<std::string> cached_body(std::string_view origin, std::string_view target) const;

private:
    std::shared_mutex& files_lock(std::string_view key) const;
    std::vector<ListedEntry> list_entries(bool with_locks) const;
    // Keep the counted sizes up to date; called while the key's files lock is held.
    void note_size(std::string_view key, std::optional<uint64_t> size);

    std::filesystem::path root_;

    std::mutex key_locks_mutex_;
    std::unordered_map<std::string, std::shared_ptr<std::mutex>> key_locks_;

    std::mutex revalidating_mutex_;
    std::set<std::string, std::less<>> revalidating_;

    // Readers of an entry's two files against the renames of a write, striped by key; held
    // only for the file operations themselves.
    mutable std::array<std::shared_mutex, 64> files_locks_;

    // The body size of each entry, once usage() has counted them; taken after a files lock,
    // never before one.
    mutable std::mutex sizes_mutex_;
    mutable std::optional<std::unordered_map<std::string, uint64_t>> sizes_;
    mutable uint64_t sizes_total_ = 0;

    std::array<std::atomic<uint64_t>, 4> answers_{};
    std::array<std::atomic<uint64_t>, 4> answer_bytes_{};
};

// Opens the store in the folder "files" of the cache folder, creating it when it can, and
// finishes what writes cut short by a crash left there. Never fails.
std::shared_ptr<ResponseCache> open_response_cache(const std::filesystem::path& cache_dir);

nlohmann::json files_bytes_json(uint64_t files, uint64_t bytes);

} // namespace cv
