#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace cv {

// A regular file opened for reading, whole or in parts.
class ReadableFile {
public:
    // Nothing when the file is missing, not a regular file or cannot be opened.
    static std::optional<ReadableFile> open(const std::filesystem::path& path);
    ReadableFile(ReadableFile&& other) noexcept;
    ReadableFile& operator=(ReadableFile&&) = delete;
    ~ReadableFile();

    // The size when the file was opened.
    uint64_t size() const { return size_; }
    // `length` bytes from `offset`; nothing when the file holds fewer or cannot be read.
    std::optional<std::string> read(uint64_t offset, uint64_t length) const;
    // Whether the file still ends where it ended when it was opened.
    bool ends_at_size() const;

private:
    ReadableFile(int fd, uint64_t size) : fd_(fd), size_(size) {}
    int fd_;
    uint64_t size_;
};

// A regular file's whole content; nothing when it is missing, not a regular file, unreadable,
// larger than `limit` or growing while it is read.
std::optional<std::string> read_whole_file(const std::filesystem::path& path, uint64_t limit);

} // namespace cv
