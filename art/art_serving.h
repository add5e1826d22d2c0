#pragma once

#include "art/art_store.h"
#include "base/error.h"
#include "net/live_request.h"

#include <chrono>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace cv {

struct ArtFailure {
    uint16_t status = 502;
    std::string message;
};

// The art store does not answer the path; another way of answering must.
struct ArtNotHandled {};

using ArtAnswer = std::variant<ArtBlob, ArtFailure, ArtNotHandled>;

// The blob that the live index (else the installed index) names for an art path, verified,
// from disk, the blob source or the live server. Paths without a hashed name wait up to 4 s
// for the first refresh and are answered only while the index is live.
ArtAnswer serve_art_request(ArtBlobStore& store, std::string_view path);

// The blob on this PC, fetching and keeping it when it is missing; one fetch at a time per
// hash, so simultaneous callers share one download. Counts each hand-out.
std::expected<ArtBlob, ArtFailure> ensure_blob(ArtBlobStore& store, std::string_view path, std::string_view hash,
    std::chrono::seconds timeout);

struct ArtLookup {
    std::optional<std::string> live;
    std::optional<std::string> installed;
};

ArtLookup lookup_art(const ArtBlobStore& store, std::string_view path);

// A blob that either index names and that is on disk: no download, no wait.
std::optional<ArtBlob> local_art(ArtBlobStore& store, std::string_view path);

// Whether the live index is in force and the blob it (or the installed index) names for
// the path is on disk.
bool art_in_store(const ArtBlobStore& store, std::string_view path);

Result<LiveResponse> fetch_art(const ArtBlobStore& store, std::string_view path, std::chrono::seconds timeout);

} // namespace cv
