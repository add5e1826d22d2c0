#pragma once

#include "records/records.h"

#include <cstddef>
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

// An index as the store keeps it: its id and each path's blob name.
struct LoadedIndex {
    std::string id;
    std::unordered_map<std::string, std::string> blobs;
};

// Of two entries with one path, the later wins.
LoadedIndex load_index(const Index& index);

} // namespace cv
