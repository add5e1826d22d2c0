#pragma once

#include <utility>

namespace cv {

// An open file descriptor that this object owns: it is closed when the object goes, unless it
// was released first.
class FileDescriptor {
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(FileDescriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept;
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor();

    // -1 when it holds none.
    int get() const { return fd_; }
    bool is_open() const { return fd_ >= 0; }
    // Gives the descriptor up without closing it.
    int release() { return std::exchange(fd_, -1); }
    // Closes it now: false, with errno set, when the system reports a failure (a write that
    // did not reach the file, say).
    bool close();

private:
    int fd_ = -1;
};

} // namespace cv
