#pragma once

#include "base/error.h"
#include "base/file_descriptor.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace cv {

// The most a whole-file read takes in when its caller names no smaller limit.
inline constexpr uint64_t whole_file_limit = 134'217'728;

// A regular file opened for reading, whole or in parts.
class ReadableFile {
public:
    // The error is the system's text ("No such file or directory", "Is a directory"), or
    // "not a regular file".
    static Result<ReadableFile> open(const std::filesystem::path& path);

    // The size when the file was opened.
    uint64_t size() const { return size_; }
    // `length` bytes from `offset`; an error when the file holds fewer or cannot be read.
    Result<std::string> read(uint64_t offset, uint64_t length) const;
    // Whether the file still ends where it ended when it was opened.
    bool ends_at_size() const;

private:
    ReadableFile(FileDescriptor fd, uint64_t size) : fd_(std::move(fd)), size_(size) {}
    FileDescriptor fd_;
    uint64_t size_;
};

// A regular file's whole content: the program's one way of reading a file whole. An error
// when the file is missing, not a regular file, unreadable (each with the system's text),
// larger than `limit` or growing while it is read.
Result<std::string> read_whole_file(const std::filesystem::path& path, uint64_t limit = whole_file_limit);

} // namespace cv
