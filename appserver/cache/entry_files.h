#pragma once

#include "base/error.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace cv {

// The response cache on disk, store layout 1. The store's folder holds, per entry, two files
// named by the entry's key:
//   "<key>.bin"   the body exactly as the live server sent it;
//   "<key>.json"  the entry's Meta as compact JSON (records.h), nothing else.
// An entry exists while its ".json" reads as a Meta. There is no index file and no version
// stamp: the folder's listing is the list of entries.
//
// A new version of an entry is first written whole beside its targets, as
// "<key>.bin.<n>.tmp" and "<key>.json.<n>.tmp" with one random n, each flushed to the disk.
// Then the body is renamed into place (the commit) and after it the Meta. A crash between
// the two renames leaves the Meta's temporary file alone beside a committed body; the next
// opening of the store finishes that rename. A temporary body means the write never
// committed: its Meta's file goes first, then the body's, so a half-removed write can never
// look committed. A Meta written alone (after a 304) uses the same "<key>.json.<n>.tmp"
// name; left alone by a crash it is either whole, and taken, or cut short and unreadable,
// and removed. So every entry reads as its old version or its new one, never as one
// version's Meta over another's body.
struct EntryPaths {
    std::filesystem::path body;
    std::filesystem::path meta;
};

EntryPaths entry_paths(const std::filesystem::path& root, std::string_view key);

// A new version of an entry written and flushed beside its targets, not yet in place.
struct StagedEntry {
    EntryPaths target;
    EntryPaths temporary;
};

// Writes both temporary files; on failure nothing of them is left.
Result<StagedEntry> stage_entry(const std::filesystem::path& root, std::string_view key, std::string_view body, std::string_view meta_json);
// Puts a staged entry in place, the body first. When the body cannot be renamed, the old
// entry stays; when only the Meta cannot, the entry's ".json" is removed, so the new body
// never stands under the old Meta. Callers keep readers of the key out meanwhile.
Result<void> commit_entry(const std::filesystem::path& root, const StagedEntry& staged);

// Finishes or removes what writes cut short by a crash left in the folder. Run before the
// store is used.
void recover_interrupted_writes(const std::filesystem::path& root);

} // namespace cv
