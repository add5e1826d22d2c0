#pragma once

#include "base/file_descriptor.h"
#include "base/sha256.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cv {

// The folder "blobs" of an art root, opened without following a symbolic link; its files are
// opened, listed and removed relative to it, and a link among them is never followed, listed
// or removed. A "blobs" that is a link is not the store's and cannot be opened.
class BlobFolder {
public:
    static std::optional<BlobFolder> open(const std::filesystem::path& root);

    struct Read {
        enum class Kind {
            Bytes,
            // Missing, a link, not a regular file or unreadable.
            Absent,
            // Larger than the reader's limit: not read.
            TooLarge,
        };
        Kind kind = Kind::Absent;
        std::string bytes;
    };
    // Reads at most `limit` bytes; a file that is or grows larger is `TooLarge`. When a hasher
    // is given, each piece goes through it while it is still in the processor's cache.
    Read read(std::string_view name, uint64_t limit, Sha256* hasher = nullptr) const;

    // A regular file of that name, not a link.
    bool has_file(std::string_view name) const;

    struct File {
        std::string name;
        uint64_t size = 0;
    };
    // The regular files, in the folder's listing order; nothing when it cannot be listed.
    std::optional<std::vector<File>> files() const;

    void remove(std::string_view name) const;

private:
    explicit BlobFolder(FileDescriptor fd) : fd_(std::move(fd)) {}
    FileDescriptor fd_;
};

} // namespace cv
