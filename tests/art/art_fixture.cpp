/*
 * Makes repeatable art bytes and indexes, lays out art folders on disk, and publishes art through
 * the fake live server. An index takes its hashes and sizes from the bytes it is given, so a
 * mismatch exists only where a test changes one side afterwards. The server's handlers run on
 * other threads than the test, so ArtPack guards its index, bodies, counters and hold flag with
 * one mutex. The routes capture the ArtPack by pointer, so it must outlive the server that uses
 * them.
 */
#include "tests/art/art_fixture.h"

#include "base/sha256.h"
#include "base/atomic_file.h"
#include "records/records.h"

#include <stdexcept>


namespace cv::test {

// A xorshift generator gives one byte per step. The same seed gives the same bytes within one run,
// but std::hash promises nothing across runs or libraries, so a test must compute hashes of these
// bytes and not write them down.
std::string made_bytes(std::string_view seed, size_t length)
{
    std::string bytes;
    bytes.reserve(length);
    // The | 1 keeps the state from being zero: shifts and XORs turn zero into zero, and every byte
    // would then be 0.
    uint64_t state = std::hash<std::string_view>{}(seed) | 1;
    while (bytes.size() < length) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        bytes.push_back(static_cast<char>(state & 0xff));
    }
    return bytes;
}

std::string index_json(const std::vector<ArtFile>& files, const std::string& id)
{
    Index index{.version = 1, .id = id, .entries = {}};
    for (const auto& file : files)
        index.entries.push_back(Entry{.path = file.path, .sha256 = sha256_hex(file.bytes), .bytes = file.bytes.size()});
    return write_index(index);
}

void write_file(const std::filesystem::path& path, std::string_view bytes)
{
    std::filesystem::create_directories(path.parent_path());
    // A failed write throws, so a broken setup ends the test there instead of showing up later as
    // a wrong answer.
    if (auto written = write_atomically(path, bytes); !written)
        throw std::runtime_error(written.error().message);
}

// Without blobs the index still lists every file, so the store knows the hashes but has nothing on
// disk for them.
void ArtFolders::earlier_run(const std::vector<ArtFile>& files, const std::string& id, bool with_blobs) const
{
    write_file(user / "FORMAT", "cv-art-1");
    write_file(user / "index.json", index_json(files, id));
    for (const auto& file : files) {
        if (with_blobs)
            put_blob(user, file.bytes, file.bytes);
    }
}

void ArtFolders::install(const std::vector<ArtFile>& files, const std::string& id) const
{
    write_file(installed / "index.json", index_json(files, id));
    for (const auto& file : files)
        put_blob(installed, file.bytes, file.bytes);
}

// Giving different values for the bytes and the name makes a damaged blob: bytes "x" named for
// "door" lie under the hash of "door" and do not match it.
std::string ArtFolders::put_blob(const std::filesystem::path& root, std::string_view bytes, std::string_view named_for) const
{
    auto hash = sha256_hex(named_for);
    write_file(root / "blobs" / hash, bytes);
    return hash;
}

std::shared_ptr<ArtBlobStore> ArtFolders::open(const std::string& origin, bool with_installed, std::shared_ptr<BlobSource> source) const
{
    // Files written by install() stay unknown to the store unless the installed root is asked for
    // here.
    return open_art_store(origin, with_installed ? std::optional(installed) : std::nullopt, user, std::move(source));
}

// Looks for the name only; the content of the file is not compared.
bool ArtFolders::stored(std::string_view bytes) const
{
    return std::filesystem::exists(user / "blobs" / sha256_hex(bytes));
}

// Lists every name in the folder, temporary files included, and gives an empty set when the folder
// is missing.
std::set<std::string> ArtFolders::user_blob_names() const
{
    std::set<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(user / "blobs", error))
        names.insert(entry.path().filename().string());
    return names;
}

// Replaces the index and drops all earlier bodies, so set_file_body and remove_file have to come
// after it. The request counts and the hold flag carry over.
void ArtPack::publish(const std::vector<ArtFile>& files, const std::string& id)
{
    std::lock_guard lock(mutex_);
    index_body_ = index_json(files, id);
    bodies_.clear();
    for (const auto& file : files)
        bodies_[file.path] = file.bytes;
}

// An empty body makes the index route answer 404.
void ArtPack::set_index_body(std::string body)
{
    std::lock_guard lock(mutex_);
    index_body_ = std::move(body);
}

void ArtPack::set_file_body(const std::string& path, std::string bytes)
{
    std::lock_guard lock(mutex_);
    bodies_[path] = std::move(bytes);
}

// The index goes on naming the file, so a request for it gets a 404 for a listed path.
void ArtPack::remove_file(const std::string& path)
{
    std::lock_guard lock(mutex_);
    bodies_.erase(path);
}

// Applies to requests that arrive from now on. Turning it off does not release those already held;
// that is up to the fake server.
void ArtPack::hold_downloads(bool hold)
{
    std::lock_guard lock(mutex_);
    hold_ = hold;
}

std::string ArtPack::index_body()
{
    std::lock_guard lock(mutex_);
    return index_body_;
}

size_t ArtPack::requests(const std::string& path)
{
    std::lock_guard lock(mutex_);
    // A lookup with find, not [], so asking about a path never requested adds no entry.
    auto found = requests_.find(path);
    return found == requests_.end() ? 0 : found->second;
}

FakeLiveServer::Routes ArtPack::routes()
{
    return [this](httplib::Server& server, FakeLiveServer& fake) {
        // Without it, each answer on a kept-alive connection waits for a delayed ACK.
        server.set_tcp_nodelay(true);
        // Registered before the pattern below, which also matches this path; the server takes the
        // first handler that fits. Index requests are counted but never held.
        server.Get("/art/index.json", [this](const httplib::Request& request, httplib::Response& response) {
            std::lock_guard lock(mutex_);
            ++requests_[request.path];
            if (index_body_.empty()) {
                response.status = 404;
                return;
            }
            response.set_content(index_body_, "application/json");
        });
        server.Get("/art/.*", [this, &fake](const httplib::Request& request, httplib::Response& response) {
            std::optional<std::string> body;
            bool hold = false;
            {
                // The lock covers only this block. If it were kept through the hold, one held
                // download would block the test's own calls and every other request. The body is
                // copied before the hold, so a later set_file_body does not change an answer
                // already waiting.
                std::lock_guard lock(mutex_);
                ++requests_[request.path];
                if (auto found = bodies_.find(request.path); found != bodies_.end())
                    body = found->second;
                hold = hold_;
            }
            if (hold)
                fake.hold();
            if (!body) {
                response.status = 404;
                return;
            }
            response.set_content(*body, "application/octet-stream");
        });
    };
}

} // namespace cv::test
