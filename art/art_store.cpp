/*
 * Opens the two art roots, reads and checks the blobs in them, writes new ones to the user folder
 * and guards the state that threads share. Opening takes no locks, as no other thread has the
 * store yet. The first good read of a blob hashes it and records its key in the verified set, and
 * later reads skip the hash. The live index is swapped whole, so a reader works on one consistent
 * index, and settling the store releases the requests that wait for a refresh.
 */
#include "art/art_store.h"

#include "art/art_paths.h"
#include "art/blob_folder.h"
#include "base/atomic_file.h"
#include "base/log.h"
#include "base/setting_text.h"
#include "base/whole_file.h"
#include "net/live_request.h"

#include <algorithm>
#include <system_error>

namespace cv {

namespace {

namespace fs = std::filesystem;

bool has_current_format(const fs::path& user_dir)
{
    auto text = read_whole_file(user_dir / "FORMAT", live_body_limit);
    // No text from FORMAT counts as a mismatch, so a new folder goes through the reset too.
    return text && trimmed_setting(*text) == art_format;
}

// Every step is tried even when an earlier one failed.
void reset_user_folder(const fs::path& user_dir)
{
    std::error_code ignored;
    fs::remove_all(user_dir / "blobs", ignored);
    // The index goes with its blobs; otherwise open_art_store would load it as the live index.
    fs::remove(user_dir / "index.json", ignored);
    fs::create_directories(user_dir, ignored);
    (void)write_atomically(user_dir / "FORMAT", art_format);
}

// The prefix keeps the roots apart: a good installed copy says nothing about the copy in the user
// folder.
std::string verified_key(ArtRoot root, std::string_view hash)
{
    return std::string(root == ArtRoot::Installed ? "i:" : "c:") + std::string(hash);
}

bool is_verified(ArtBlobStore& store, const std::string& key)
{
    std::lock_guard lock(store.verified_lock);
    return store.verified.contains(key);
}

void add_verified(ArtBlobStore& store, std::string key)
{
    std::lock_guard lock(store.verified_lock);
    store.verified.insert(std::move(key));
}

std::optional<fs::path> root_folder(const ArtBlobStore& store, ArtRoot root)
{
    if (root == ArtRoot::User)
        return store.user_dir;
    return store.installed_dir;
}

// A blob is never larger than the size an index declares for it, nor than a body the live
// server may send.
uint64_t blob_size_limit(const ArtBlobStore& store, std::string_view hash)
{
    // The larger declared size wins, capped by live_body_limit: 900 in the live index and 1200 in
    // the installed one give 1200 if the cap is higher. A blob that neither index declares gets
    // the cap itself.
    std::optional<uint64_t> declared;
    auto note = [&](const LoadedIndex& index) {
        if (auto found = index.sizes.find(std::string(hash)); found != index.sizes.end())
            declared = std::max(declared.value_or(0), found->second);
    };
    if (auto live = live_index(store))
        note(*live);
    note(store.installed_index);
    return std::min<uint64_t>(declared.value_or(live_body_limit), live_body_limit);
}

} // namespace

std::shared_ptr<ArtBlobStore> open_art_store(std::string origin, std::optional<fs::path> installed_dir, fs::path user_dir,
    std::shared_ptr<BlobSource> blob_source)
{
    auto store = std::make_shared<ArtBlobStore>();
    store->origin = std::move(origin);
    if (installed_dir) {
        if (auto index = read_index_file(*installed_dir / "index.json"))
            store->installed_index = load_index(*index);
    }
    store->installed_dir = std::move(installed_dir);
    // Must precede the reading of index.json below, so that an index kept under another format is
    // not loaded.
    if (!has_current_format(user_dir))
        reset_user_folder(user_dir);
    std::error_code ignored;
    fs::create_directories(user_dir / "blobs", ignored);
    // Lets hashed paths be looked up before the first refresh. The state stays Pending, so paths
    // without a hashed name still wait.
    if (auto index = read_index_file(user_dir / "index.json"))
        store->live_index = std::make_shared<const LoadedIndex>(load_index(*index));
    store->user_dir = std::move(user_dir);
    store->blob_source = std::move(blob_source);
    return store;
}

std::optional<fs::path> blob_path(const ArtBlobStore& store, ArtRoot root, std::string_view hash)
{
    auto root_dir = root_folder(store, root);
    if (!root_dir)
        return std::nullopt;
    return *root_dir / "blobs" / hash;
}

std::optional<std::string> read_verified_blob(ArtBlobStore& store, ArtRoot root, std::string_view hash)
{
    auto root_dir = root_folder(store, root);
    if (!root_dir || !is_hash_text(hash))
        return std::nullopt;
    auto folder = BlobFolder::open(*root_dir);
    if (!folder)
        return std::nullopt;
    auto key = verified_key(root, hash);
    bool verified = is_verified(store, key);
    Sha256 hasher;
    // The hasher is fed while the file is read, which spares a second pass; null skips the check
    // for a blob already verified.
    auto read = folder->read(hash, blob_size_limit(store, hash), verified ? nullptr : &hasher);
    switch (read.kind) {
    case BlobFolder::Read::Kind::Absent:
        return std::nullopt;
    case BlobFolder::Read::Kind::Bytes:
        if (verified)
            return std::move(read.bytes);
        if (hasher.finish_hex() == hash) {
            add_verified(store, std::move(key));
            return std::move(read.bytes);
        }
        break;
    case BlobFolder::Read::Kind::TooLarge:
        break;
    }
    // Reached by a wrong hash or an oversized file. An absent blob has returned above and does not
    // count as damage.
    store.damaged.fetch_add(1);
    bool user = root == ArtRoot::User;
    log_line(std::string("art: damaged ") + (user ? "kept" : "installed") + " blob " + std::string(hash) +
        (user ? " deleted" : " skipped"));
    // With the bad copy gone the next lookup misses, and ensure_blob can fetch the blob anew.
    if (user)
        folder->remove(hash);
    return std::nullopt;
}

std::optional<ArtBlob> find_local_blob(ArtBlobStore& store, std::string_view hash)
{
    if (!is_hash_text(hash))
        return std::nullopt;
    // A damaged installed copy yields nothing here, so the search goes on to the user folder.
    if (auto bytes = read_verified_blob(store, ArtRoot::Installed, hash))
        return ArtBlob{std::move(*bytes), ArtSource::Installed};
    if (auto bytes = read_verified_blob(store, ArtRoot::User, hash))
        return ArtBlob{std::move(*bytes), ArtSource::Cache};
    return std::nullopt;
}

bool blob_present(const ArtBlobStore& store, std::string_view hash)
{
    if (!is_hash_text(hash))
        return false;
    for (auto root : {ArtRoot::Installed, ArtRoot::User}) {
        auto root_dir = root_folder(store, root);
        if (!root_dir)
            continue;
        if (auto folder = BlobFolder::open(*root_dir); folder && folder->has_file(hash))
            return true;
    }
    return false;
}

void store_blob(ArtBlobStore& store, std::string_view hash, std::string_view bytes)
{
    // A "blobs" that is a link is not the store's to write into.
    if (!is_hash_text(hash) || !BlobFolder::open(store.user_dir))
        return;
    // The dereference relies on the User root always having a folder. The key is added only after
    // a successful write and spares the first read a hash that the caller has already made.
    if (write_atomically(*blob_path(store, ArtRoot::User, hash), bytes))
        add_verified(store, verified_key(ArtRoot::User, hash));
}

void count_hand_out(ArtBlobStore& store, ArtSource source, uint64_t size)
{
    auto& count = store.handed_out[static_cast<size_t>(source)];
    count.files.fetch_add(1);
    count.bytes.fetch_add(size);
}

std::shared_ptr<const LoadedIndex> live_index(const ArtBlobStore& store)
{
    std::shared_lock lock(store.live_lock);
    return store.live_index;
}

void replace_live_index(ArtBlobStore& store, std::shared_ptr<const LoadedIndex> index)
{
    std::unique_lock lock(store.live_lock);
    // The swap leaves the old index in the parameter, which outlives the lock, so freeing it does
    // not hold up readers.
    store.live_index.swap(index);
}

void mark_settled(ArtBlobStore& store)
{
    {
        std::lock_guard lock(store.settled_lock);
        // Set under the lock, so that a waiter cannot test the flag, miss the notification and
        // then sleep until its limit.
        store.settled = true;
    }
    store.settled_changed.notify_all();
}

void wait_until_settled(ArtBlobStore& store, std::chrono::milliseconds limit)
{
    std::unique_lock lock(store.settled_lock);
    // Returns at once when the flag is already set, and the predicate absorbs spurious wakeups. A
    // timeout is not reported, so callers must check the state themselves.
    store.settled_changed.wait_for(lock, limit, [&] { return store.settled; });
}

} // namespace cv
