#pragma once

#include "art/art_store.h"
#include "tests/fakes/fake_live_server.h"
#include "tests/fakes/temp_folder.h"

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace cv::test {

// Bytes that are different for every seed, of any length.
std::string made_bytes(std::string_view seed, size_t length);

struct ArtFile {
    std::string path;
    std::string bytes;
};

// The art the fake live server publishes: "/art/index.json" made from the files, and each
// file's bytes under its path. Everything can be changed while the server runs.
class ArtPack {
public:
    // The index lists the files in this order, with their real hashes and sizes.
    void publish(const std::vector<ArtFile>& files, const std::string& id);
    // Serves the index body as given, for malformed indexes.
    void set_index_body(std::string body);
    // Serves other bytes under a path than those its index entry names.
    void set_file_body(const std::string& path, std::string bytes);
    void remove_file(const std::string& path);
    // Every art request then waits until the test lets it go.
    void hold_downloads(bool hold);

    std::string index_body();
    // How many requests for the path reached a handler; counted before the answer goes out.
    size_t requests(const std::string& path);
    FakeLiveServer::Routes routes();

private:
    std::mutex mutex_;
    std::string index_body_;
    std::map<std::string, std::string> bodies_;
    bool hold_ = false;
    std::map<std::string, size_t> requests_;
};

// The JSON of an index of these files.
std::string index_json(const std::vector<ArtFile>& files, const std::string& id);

// Writes the file atomically, making its folders first; throws when it cannot.
void write_file(const std::filesystem::path& path, std::string_view bytes);

// An installed root and a user art folder inside a temporary folder.
struct ArtFolders {
    TempFolder temp;
    std::filesystem::path installed = temp.path() / "install" / "art";
    std::filesystem::path user = temp.path() / "cache" / "art";

    // What an earlier run left: "FORMAT", the stored index of the files and, when asked, their blobs.
    void earlier_run(const std::vector<ArtFile>& files, const std::string& id = "earlier", bool with_blobs = true) const;
    // An installed root with the index and the blobs of the files.
    void install(const std::vector<ArtFile>& files, const std::string& id = "bundled") const;
    // Puts bytes in a root's "blobs" under the name of the hash of `named_for`; the name.
    std::string put_blob(const std::filesystem::path& root, std::string_view bytes, std::string_view named_for) const;

    std::shared_ptr<ArtBlobStore> open(const std::string& origin, bool with_installed = false,
        std::shared_ptr<BlobSource> source = nullptr) const;

    // Whether the blob of these bytes is in the user folder.
    bool stored(std::string_view bytes) const;
    std::set<std::string> user_blob_names() const;
};

} // namespace cv::test
