#pragma once

#include "records/records.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <unordered_map>

namespace cv {

// More entries than any art pack holds; a longer index is refused rather than loaded.
inline constexpr size_t max_index_entries = 1'000'000;

// Version 1, at most `max_index_entries` entries, each with a blob name and an art path.
bool is_valid_index(const Index& index);

// The file's usable index; nothing for a missing, unreadable, malformed or unusable file.
std::optional<Index> read_index_file(const std::filesystem::path& file);

// An index as the store keeps it: its id, each path's blob name and each blob's size as the
// index declares it.
struct LoadedIndex {
    std::string id;
    std::unordered_map<std::string, std::string> blobs;
    std::unordered_map<std::string, uint64_t> sizes;
};

// Of two entries with one path, the later wins; of two sizes declared for one blob, the larger.
LoadedIndex load_index(const Index& index);

} // namespace cv
