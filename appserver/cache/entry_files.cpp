#include "appserver/cache/entry_files.h"

#include "base/atomic_file.h"
#include "base/whole_file.h"
#include "net/live_request.h"
#include "records/records.h"

#include <cerrno>
#include <fcntl.h>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

namespace cv {

namespace {

constexpr std::string_view body_extension = ".bin";
constexpr std::string_view meta_extension = ".json";
constexpr std::string_view temporary_extension = ".tmp";

void remove_file(const std::filesystem::path& path)
{
    ::unlink(path.c_str());
}

// The parts of a temporary name "<key>.<bin|json>.<n>.tmp".
struct TemporaryName {
    std::string key;
    std::string suffix;
    bool is_body = false;
};

std::optional<TemporaryName> parse_temporary_name(std::string_view name)
{
    if (!name.ends_with(temporary_extension))
        return std::nullopt;
    name.remove_suffix(temporary_extension.size());
    auto dot = name.rfind('.');
    if (dot == std::string_view::npos || dot + 1 == name.size())
        return std::nullopt;
    TemporaryName parsed{.suffix = std::string(name.substr(dot + 1))};
    auto stem = name.substr(0, dot);
    if (stem.ends_with(body_extension)) {
        parsed.is_body = true;
        stem.remove_suffix(body_extension.size());
    } else if (stem.ends_with(meta_extension)) {
        stem.remove_suffix(meta_extension.size());
    } else {
        return std::nullopt;
    }
    if (stem.empty())
        return std::nullopt;
    parsed.key = std::string(stem);
    return parsed;
}

// The Meta's file first: a body's temporary file left alone by a crash here still says that
// the write never committed.
void discard(const StagedEntry& staged)
{
    remove_file(staged.temporary.meta);
    remove_file(staged.temporary.body);
}

} // namespace

EntryPaths entry_paths(const std::filesystem::path& root, std::string_view key)
{
    std::string stem(key);
    return EntryPaths{root / (stem + std::string(body_extension)), root / (stem + std::string(meta_extension))};
}

Result<StagedEntry> stage_entry(const std::filesystem::path& root, std::string_view key, std::string_view body, std::string_view meta_json)
{
    auto target = entry_paths(root, key);
    auto suffix = random_temporary_suffix();
    StagedEntry staged{target, {temporary_path(target.body, suffix), temporary_path(target.meta, suffix)}};
    CV_TRY(write_flushed_file(staged.temporary.body, body));
    auto written = write_flushed_file(staged.temporary.meta, meta_json);
    // Both names must be on the disk before the commit, or a power loss could keep the
    // committed body and lose the Meta that goes with it.
    if (written)
        written = flush_folder(root);
    if (!written) {
        discard(staged);
        return std::unexpected(std::move(written).error());
    }
    return staged;
}

Result<void> commit_entry(const std::filesystem::path& root, const StagedEntry& staged)
{
    if (::rename(staged.temporary.body.c_str(), staged.target.body.c_str()) != 0) {
        auto message = "cannot rename to " + staged.target.body.string();
        discard(staged);
        return fail(std::move(message));
    }
    // The body's rename must reach the disk before the Meta's does.
    (void)flush_folder(root);
    if (::rename(staged.temporary.meta.c_str(), staged.target.meta.c_str()) != 0) {
        remove_file(staged.target.meta);
        remove_file(staged.temporary.meta);
        return fail("cannot rename to " + staged.target.meta.string());
    }
    return {};
}

void recover_interrupted_writes(const std::filesystem::path& root)
{
    // Per interrupted write (key, suffix): whether its body's temporary file is still there.
    std::map<std::pair<std::string, std::string>, bool> writes;
    std::error_code error;
    for (std::filesystem::directory_iterator it(root, error), end; !error && it != end; it.increment(error)) {
        auto parsed = parse_temporary_name(it->path().filename().native());
        if (!parsed)
            continue;
        auto& has_body = writes[{parsed->key, parsed->suffix}];
        has_body = has_body || parsed->is_body;
    }
    for (const auto& [name, has_body] : writes) {
        auto target = entry_paths(root, name.first);
        StagedEntry staged{target, {temporary_path(target.body, name.second), temporary_path(target.meta, name.second)}};
        if (has_body) {
            discard(staged);
            continue;
        }
        auto text = read_whole_file(staged.temporary.meta, live_body_limit);
        if (!text || !read_meta(*text) || ::rename(staged.temporary.meta.c_str(), target.meta.c_str()) != 0)
            remove_file(staged.temporary.meta);
    }
    if (!writes.empty())
        (void)flush_folder(root);
}

} // namespace cv
