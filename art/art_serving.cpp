/*
 * Answers an art path with bytes that match a hash. The live index, or failing that the installed
 * one, turns the path into a hash, and the blob is sought in the two local roots, then in the blob
 * source, then on the live server. Bytes from the last two are hashed before they are stored or
 * returned. A blob is counted once, at the point where it is handed out, so the searches and the
 * download itself count nothing.
 */
#include "art/art_serving.h"

#include "art/art_paths.h"
#include "base/sha256.h"

namespace cv {

namespace {

constexpr auto first_refresh_wait = std::chrono::seconds(4);
constexpr auto page_fetch_timeout = std::chrono::seconds(120);

std::optional<std::string> blob_for(const LoadedIndex& index, std::string_view path)
{
    auto found = index.blobs.find(std::string(path));
    if (found == index.blobs.end())
        return std::nullopt;
    return found->second;
}

std::optional<ArtBlob> counted(ArtBlobStore& store, std::optional<ArtBlob> blob)
{
    if (blob)
        count_hand_out(store, blob->source, blob->bytes.size());
    return blob;
}

// An entry is made on first use and stays in the map, so callers with the same hash get the same
// mutex. in_flight_lock guards only the map and is released before the caller locks the returned
// mutex.
std::shared_ptr<std::mutex> fetch_lock(ArtBlobStore& store, std::string_view hash)
{
    std::lock_guard lock(store.in_flight_lock);
    auto& entry = store.in_flight[std::string(hash)];
    if (!entry)
        entry = std::make_shared<std::mutex>();
    return entry;
}

std::optional<ArtBlob> from_blob_source(ArtBlobStore& store, std::string_view path, std::string_view hash)
{
    if (!store.blob_source)
        return std::nullopt;
    auto bytes = store.blob_source->cached_bytes(path);
    // The source is asked by path, so its bytes may be of other content than the index names; a
    // mismatch is a miss and lets ensure_blob go on to the download.
    if (!bytes || sha256_hex(*bytes) != hash)
        return std::nullopt;
    store_blob(store, hash, *bytes);
    return ArtBlob{std::move(*bytes), ArtSource::Cache};
}

std::expected<ArtBlob, ArtFailure> download(ArtBlobStore& store, std::string_view path, std::string_view hash,
    std::chrono::seconds timeout)
{
    auto response = fetch_art(store, path, timeout);
    if (!response)
        return std::unexpected(ArtFailure{502, response.error().message});
    // The server's own status passes through, so a 404 stays a 404, while a failed request or a
    // body with the wrong hash becomes 502.
    if (response->status != 200)
        return std::unexpected(ArtFailure{response->status, "not found"});
    if (sha256_hex(response->body) != hash)
        return std::unexpected(ArtFailure{502, std::string(path) + ": the download does not match the art index"});
    store_blob(store, hash, response->body);
    return ArtBlob{std::move(response->body), ArtSource::Network};
}

} // namespace

ArtAnswer serve_art_request(ArtBlobStore& store, std::string_view path)
{
    if (!is_art_path(path))
        return ArtNotHandled{};
    if (!hashed_name(path)) {
        wait_until_settled(store, first_refresh_wait);
        // The wait may have timed out or ended with a refresh that found no index, so the state
        // decides, not the wait.
        if (store.state.load() != IndexState::Live)
            return ArtNotHandled{};
    }
    auto lookup = lookup_art(store, path);
    if (!lookup.live && !lookup.installed)
        return ArtNotHandled{};
    const auto& hash = lookup.live ? *lookup.live : *lookup.installed;
    auto blob = ensure_blob(store, path, hash, page_fetch_timeout);
    if (blob)
        return std::move(*blob);
    // Falls back to the installed version when the live one cannot be had. With equal hashes
    // ensure_blob has already searched both roots for this blob.
    if (lookup.installed && lookup.installed != lookup.live) {
        if (auto installed = counted(store, find_local_blob(store, *lookup.installed)))
            return std::move(*installed);
    }
    return std::move(blob.error());
}

std::expected<ArtBlob, ArtFailure> ensure_blob(ArtBlobStore& store, std::string_view path, std::string_view hash,
    std::chrono::seconds timeout)
{
    if (auto blob = counted(store, find_local_blob(store, hash)))
        return std::move(*blob);
    auto lock = fetch_lock(store, hash);
    std::lock_guard fetching(*lock);
    // Second look, now under the lock: a caller that waited finds the blob stored by the one
    // before it and skips its own download.
    if (auto blob = counted(store, find_local_blob(store, hash)))
        return std::move(*blob);
    if (auto blob = counted(store, from_blob_source(store, path, hash)))
        return std::move(*blob);
    auto blob = download(store, path, hash, timeout);
    if (blob)
        count_hand_out(store, blob->source, blob->bytes.size());
    return blob;
}

ArtLookup lookup_art(const ArtBlobStore& store, std::string_view path)
{
    ArtLookup lookup;
    // Holding the shared pointer keeps this index alive if a refresh swaps in another meanwhile;
    // the hashes are returned as copies.
    if (auto live = live_index(store))
        lookup.live = blob_for(*live, path);
    lookup.installed = blob_for(store.installed_index, path);
    return lookup;
}

std::optional<ArtBlob> local_art(ArtBlobStore& store, std::string_view path)
{
    if (!is_art_path(path))
        return std::nullopt;
    auto lookup = lookup_art(store, path);
    for (const auto& hash : {lookup.live, lookup.installed}) {
        if (!hash)
            continue;
        if (auto blob = counted(store, find_local_blob(store, *hash)))
            return blob;
    }
    return std::nullopt;
}

bool art_in_store(const ArtBlobStore& store, std::string_view path)
{
    auto lookup = lookup_art(store, path);
    if (store.state.load() != IndexState::Live)
        return false;
    auto hash = lookup.live ? lookup.live : lookup.installed;
    return hash && blob_present(store, *hash);
}

Result<LiveResponse> fetch_art(const ArtBlobStore& store, std::string_view path, std::chrono::seconds timeout)
{
    return live_request(LiveRequest{
        .method = "GET",
        .url = store.origin + std::string(path),
        .headers = {},
        .body = std::nullopt,
        .timeout = timeout,
    });
}

} // namespace cv
