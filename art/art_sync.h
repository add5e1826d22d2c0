#pragma once

#include "art/art_store.h"
#include "records/records.h"

#include <memory>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace cv {

// Brings the store up to date with the live server's "/art/index.json": keeps the body,
// swaps the live index, removes the blobs no index refers to and, with `prefetch` on,
// starts the thread "art-prefetch" for the blobs still missing. A refused or missing index
// changes nothing but the state. Never fails; wakes the requests waiting for a refresh.
IndexState sync_art_index(const std::shared_ptr<ArtBlobStore>& store, bool prefetch);

// The entries whose blobs are in neither root, in index order, each blob once, without the
// MP3 twins of Ogg files.
std::vector<Entry> prefetch_list(const std::vector<Entry>& entries, const std::unordered_set<std::string_view>& ogg_stems,
    const ArtBlobStore& store);

// Fetches the listed blobs one after the other; failures are dropped.
void prefetch_art(const std::shared_ptr<ArtBlobStore>& store, const std::vector<Entry>& list);

} // namespace cv
