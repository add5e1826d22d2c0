#pragma once

#include "art/art_index.h"
#include "art/art_source.h"
#include "art/blob_source.h"
#include "art/index_state.h"

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace cv {

inline constexpr std::string_view art_format = "cv-art-1";

enum class ArtRoot : uint8_t { Installed, User };

struct HandOutCount {
    std::atomic<uint64_t> files{0};
    std::atomic<uint64_t> bytes{0};
};

// The game's art on this PC: blobs named by their SHA-256 in the installed root (read only)
// and in the user art folder, and the indexes that map request paths to them. One per
// process, shared by the request threads and the workers; no two of its locks are ever
// held together.
struct ArtBlobStore {
    std::string origin;
    std::optional<std::filesystem::path> installed_dir;
    std::filesystem::path user_dir;
    LoadedIndex installed_index;
    std::shared_ptr<BlobSource> blob_source;

    // Replaced whole by a refresh; readers copy the reference and let go of the lock.
    mutable std::shared_mutex live_lock;
    std::shared_ptr<const LoadedIndex> live_index;

    // Set at the end of every refresh; requests wait on it for the first one.
    std::mutex settled_lock;
    std::condition_variable settled_changed;
    bool settled = false;

    // One mutex per blob being fetched, so simultaneous requests share one download.
    std::mutex in_flight_lock;
    std::unordered_map<std::string, std::shared_ptr<std::mutex>> in_flight;

    // "i:<hash>" and "c:<hash>": blobs that hashed right in the installed root or the user
    // folder during this run.
    std::mutex verified_lock;
    std::unordered_set<std::string> verified;

    std::array<HandOutCount, art_source_count> handed_out;
    std::atomic<uint64_t> damaged{0};
    std::atomic<uint64_t> prefetch_pending{0};
    std::atomic<uint64_t> prefetch_done{0};
    std::atomic<uint64_t> prefetch_bytes{0};
    std::atomic<IndexState> state{IndexState::Pending};
};

// Bytes handed out by the store and where they came from.
struct ArtBlob {
    std::string bytes;
    ArtSource source = ArtSource::Cache;
};

// Never fails: whatever cannot be read or repaired is left out. Resets the user art folder
// when its "FORMAT" is not "cv-art-1", and loads its "index.json" as the live index.
std::shared_ptr<ArtBlobStore> open_art_store(std::string origin, std::optional<std::filesystem::path> installed_dir,
    std::filesystem::path user_dir, std::shared_ptr<BlobSource> blob_source);

// Nothing for the installed root when there is none.
std::optional<std::filesystem::path> blob_path(const ArtBlobStore& store, ArtRoot root, std::string_view hash);

// The blob's bytes once they hash to its name (once per run and root). A blob file larger than
// an index declares the blob, or than a body of the live server, is not read. A damaged blob
// (one that does not hash to its name or is too large) is reported and counted; in the user
// folder it is also deleted. A link in place of "blobs" or of the file is never followed.
std::optional<std::string> read_verified_blob(ArtBlobStore& store, ArtRoot root, std::string_view hash);

// The installed root first, then the user folder; counts nothing.
std::optional<ArtBlob> find_local_blob(ArtBlobStore& store, std::string_view hash);

// Whether a file (not a link) of that blob exists in either root, without reading it.
bool blob_present(const ArtBlobStore& store, std::string_view hash);

// Keeps bytes that the caller has checked against the hash; failures are silent.
void store_blob(ArtBlobStore& store, std::string_view hash, std::string_view bytes);

void count_hand_out(ArtBlobStore& store, ArtSource source, uint64_t size);

std::shared_ptr<const LoadedIndex> live_index(const ArtBlobStore& store);
void replace_live_index(ArtBlobStore& store, std::shared_ptr<const LoadedIndex> index);

// Marks the end of a refresh and wakes every waiter.
void mark_settled(ArtBlobStore& store);
// Waits at most `limit` for the first refresh to end.
void wait_until_settled(ArtBlobStore& store, std::chrono::milliseconds limit);

} // namespace cv
