#pragma once

#include "art/art_store.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace cv {

// The live index's id (empty included), else the installed index's when it has one.
std::optional<std::string> art_index_id(const ArtBlobStore& store);

// The number of paths of the installed index.
uint64_t installed_file_count(const ArtBlobStore& store);

// Hand-outs per source, damaged blobs, the index, the blobs kept in the user folder and the
// prefetch, as one object with its keys in ascending order.
nlohmann::json art_stats(const ArtBlobStore& store);

} // namespace cv
