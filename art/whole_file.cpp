#include "art/whole_file.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace cv {

namespace {

// Small enough to stay in the processor's cache between the read and the hash.
constexpr size_t piece_size = 1 << 20;

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

// Reads up to `size` bytes into `data`; -1 on a read error.
ssize_t read_into(int fd, char* data, size_t size, Sha256* hasher)
{
    size_t done = 0;
    while (done < size) {
        ssize_t got = ::read(fd, data + done, std::min(piece_size, size - done));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return -1;
        }
        if (got == 0)
            break;
        if (hasher)
            hasher->add(std::string_view(data + done, static_cast<size_t>(got)));
        done += static_cast<size_t>(got);
    }
    return static_cast<ssize_t>(done);
}

} // namespace

std::optional<std::string> read_whole_file(const std::filesystem::path& file, Sha256* hasher)
{
    FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0)
        return std::nullopt;
    struct stat status {};
    if (::fstat(fd.get(), &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;

    std::string bytes;
    bool failed = false;
    bytes.resize_and_overwrite(static_cast<size_t>(status.st_size), [&](char* data, size_t size) {
        ssize_t got = read_into(fd.get(), data, size, hasher);
        failed = got < 0;
        return failed ? 0 : static_cast<size_t>(got);
    });
    if (failed)
        return std::nullopt;
    // A file that grew since its size was taken is read to its end.
    while (bytes.size() >= static_cast<size_t>(status.st_size)) {
        char more[65536];
        ssize_t got = read_into(fd.get(), more, sizeof more, hasher);
        if (got < 0)
            return std::nullopt;
        if (got == 0)
            break;
        bytes.append(more, static_cast<size_t>(got));
    }
    return bytes;
}

} // namespace cv
