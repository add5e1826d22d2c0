#include "appserver/cache/response_cache.h"

#include "appserver/cache/cache_names.h"
#include "appserver/cache/entry_files.h"
#include "base/atomic_file.h"
#include "base/whole_file.h"
#include "net/live_request.h"

#include <map>
#include <unistd.h>

namespace cv {

namespace {

constexpr std::array<std::string_view, 4> source_names{"disk", "revalidated", "network", "stale"};

size_t source_index(CacheSource source)
{
    return static_cast<size_t>(source);
}

std::optional<Meta> read_meta_file(const std::filesystem::path& path)
{
    auto text = read_whole_file(path, live_body_limit);
    if (!text)
        return std::nullopt;
    auto meta = read_meta(*text);
    if (!meta)
        return std::nullopt;
    return std::move(*meta);
}

// The bytes of the stored body that the outcome names; an error for a range beyond the file.
Result<std::string> read_part(const ReadableFile& body, const RangeOutcome& range)
{
    switch (range.kind) {
    case RangeOutcome::Kind::Ignore:
        return body.read(0, body.size());
    case RangeOutcome::Kind::Unsatisfiable:
        return std::string();
    case RangeOutcome::Kind::Range:
        break;
    }
    return body.read(range.start, range.end - range.start + 1);
}

} // namespace

std::string_view cache_source_name(CacheSource source)
{
    return source_names[source_index(source)];
}

ResponseCache::ResponseCache(std::filesystem::path root) : root_(std::move(root)) {}

std::shared_mutex& ResponseCache::files_lock(std::string_view key) const
{
    return files_locks_[std::hash<std::string_view>{}(key) % files_locks_.size()];
}

std::optional<Meta> ResponseCache::get_meta(std::string_view key) const
{
    std::shared_lock lock(files_lock(key));
    return read_meta_file(entry_paths(root_, key).meta);
}

std::optional<CacheEntry> ResponseCache::get(std::string_view key) const
{
    auto paths = entry_paths(root_, key);
    std::shared_lock lock(files_lock(key));
    auto meta = read_meta_file(paths.meta);
    if (!meta)
        return std::nullopt;
    auto body = read_whole_file(paths.body, live_body_limit);
    if (!body)
        return std::nullopt;
    return CacheEntry{std::move(*meta), std::move(*body), std::nullopt};
}

std::optional<CacheEntry> ResponseCache::get_part(std::string_view key, std::optional<std::string_view> range_header) const
{
    auto paths = entry_paths(root_, key);
    std::shared_lock lock(files_lock(key));
    auto meta = read_meta_file(paths.meta);
    if (!meta)
        return std::nullopt;
    auto body = ReadableFile::open(paths.body);
    if (!body || body->size() > live_body_limit)
        return std::nullopt;
    StoredPart part{parse_range(range_header, body->size()), body->size()};
    auto bytes = read_part(*body, part.range);
    if (!bytes)
        return std::nullopt;
    return CacheEntry{std::move(*meta), std::move(*bytes), part};
}

void ResponseCache::put(std::string_view key, const Meta& meta, std::string_view body)
{
    // The files are written outside the lock; only the two renames keep readers out.
    auto staged = stage_entry(root_, key, body, write_meta(meta));
    if (!staged)
        return;
    std::unique_lock lock(files_lock(key));
    if (commit_entry(root_, *staged))
        note_size(key, body.size());
    else if (!std::filesystem::exists(staged->target.meta))
        note_size(key, std::nullopt);
}

void ResponseCache::put_meta(std::string_view key, const Meta& previous, const Meta& meta)
{
    auto path = entry_paths(root_, key).meta;
    std::unique_lock lock(files_lock(key));
    auto text = read_whole_file(path, live_body_limit);
    if (!text)
        return;
    auto current = read_meta(*text);
    if (!current || *current != previous)
        return;
    (void)write_atomically(path, write_meta(meta));
}

void ResponseCache::delete_entry(std::string_view key)
{
    auto paths = entry_paths(root_, key);
    std::unique_lock lock(files_lock(key));
    ::unlink(paths.meta.c_str());
    ::unlink(paths.body.c_str());
    note_size(key, std::nullopt);
}

std::vector<ListedEntry> ResponseCache::list() const
{
    return list_entries(true);
}

std::vector<ListedEntry> ResponseCache::list_entries(bool with_locks) const
{
    constexpr std::string_view extension = ".json";
    std::vector<ListedEntry> rows;
    std::error_code error;
    for (std::filesystem::directory_iterator it(root_, error), end; !error && it != end; it.increment(error)) {
        auto name = it->path().filename().string();
        if (name.size() < extension.size() || !name.ends_with(extension))
            continue;
        auto key = name.substr(0, name.size() - extension.size());
        auto meta = with_locks ? get_meta(key) : read_meta_file(it->path());
        if (!meta)
            continue;
        std::error_code size_error;
        auto size = std::filesystem::file_size(entry_paths(root_, key).body, size_error);
        rows.push_back(ListedEntry{std::move(key), std::move(*meta), size_error ? 0 : static_cast<uint64_t>(size)});
    }
    return rows;
}

CacheUsage ResponseCache::usage() const
{
    std::lock_guard lock(sizes_mutex_);
    if (!sizes_) {
        // Without the files locks: a writer that commits meanwhile waits for this mutex, then
        // notes its own size over what the listing saw.
        sizes_.emplace();
        for (auto& row : list_entries(false)) {
            sizes_total_ += row.size;
            sizes_->insert_or_assign(std::move(row.key), row.size);
        }
    }
    return CacheUsage{sizes_->size(), sizes_total_};
}

void ResponseCache::note_size(std::string_view key, std::optional<uint64_t> size)
{
    std::lock_guard lock(sizes_mutex_);
    if (!sizes_)
        return;
    auto found = sizes_->find(std::string(key));
    if (found != sizes_->end()) {
        sizes_total_ -= found->second;
        sizes_->erase(found);
    }
    if (size) {
        sizes_total_ += *size;
        sizes_->emplace(std::string(key), *size);
    }
}

std::shared_ptr<std::mutex> ResponseCache::lock_for(std::string_view key)
{
    std::lock_guard lock(key_locks_mutex_);
    auto& slot = key_locks_[std::string(key)];
    if (!slot)
        slot = std::make_shared<std::mutex>();
    return slot;
}

bool ResponseCache::begin_revalidation(std::string_view key)
{
    std::lock_guard lock(revalidating_mutex_);
    return revalidating_.emplace(key).second;
}

void ResponseCache::end_revalidation(std::string_view key)
{
    std::lock_guard lock(revalidating_mutex_);
    if (auto it = revalidating_.find(key); it != revalidating_.end())
        revalidating_.erase(it);
}

void ResponseCache::count_answer(CacheSource source, uint64_t length)
{
    answers_[source_index(source)] += 1;
    answer_bytes_[source_index(source)] += length;
}

nlohmann::json ResponseCache::source_stats() const
{
    auto stats = nlohmann::json::object();
    for (size_t i = 0; i < source_names.size(); ++i)
        stats[std::string(source_names[i])] = files_bytes_json(answers_[i].load(), answer_bytes_[i].load());
    return stats;
}

size_t ResponseCache::remove_older_versions()
{
    auto rows = list();
    // Per family, the index of the row stored last; on equal times the one listed first.
    std::map<std::string, size_t> newest;
    std::vector<std::optional<std::string>> families;
    families.reserve(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        families.push_back(family_key(rows[i].meta.path));
        if (!families.back())
            continue;
        auto [it, inserted] = newest.emplace(*families.back(), i);
        if (!inserted && rows[i].meta.stored_ms > rows[it->second].meta.stored_ms)
            it->second = i;
    }
    size_t removed = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (families[i] && newest.at(*families[i]) != i) {
            delete_entry(rows[i].key);
            ++removed;
        }
    }
    return removed;
}

size_t ResponseCache::delete_where(const std::function<bool(std::string_view path)>& predicate)
{
    size_t removed = 0;
    for (const auto& row : list()) {
        if (predicate(row.meta.path)) {
            delete_entry(row.key);
            ++removed;
        }
    }
    return removed;
}

std::optional<std::string> ResponseCache::cached_body(std::string_view origin, std::string_view target) const
{
    auto entry = get(cache_key(origin, target));
    if (!entry)
        return std::nullopt;
    return std::move(entry->body);
}

std::shared_ptr<ResponseCache> open_response_cache(const std::filesystem::path& cache_dir)
{
    auto root = cache_dir / "files";
    std::error_code error;
    std::filesystem::create_directories(root, error);
    recover_interrupted_writes(root);
    return std::make_shared<ResponseCache>(std::move(root));
}

nlohmann::json files_bytes_json(uint64_t files, uint64_t bytes)
{
    return nlohmann::json{{"files", files}, {"bytes", bytes}};
}

} // namespace cv
