#include "base/whole_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace cv {

std::optional<ReadableFile> ReadableFile::open(const std::filesystem::path& path)
{
    // Not blocking: a FIFO in place of a file must not hold the reader.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    return ReadableFile(fd, static_cast<uint64_t>(status.st_size));
}

ReadableFile::ReadableFile(ReadableFile&& other) noexcept : fd_(other.fd_), size_(other.size_)
{
    other.fd_ = -1;
}

ReadableFile::~ReadableFile()
{
    if (fd_ >= 0)
        ::close(fd_);
}

std::optional<std::string> ReadableFile::read(uint64_t offset, uint64_t length) const
{
    bool whole = false;
    std::string bytes;
    // g++ 12's resize_and_overwrite may hand over more room than asked for (its own growth of
    // the capacity), so the size is the one asked for, not the one handed over.
    const auto size = static_cast<size_t>(length);
    bytes.resize_and_overwrite(size, [&](char* data, size_t) {
        size_t done = 0;
        while (done < size) {
            ssize_t got = ::pread(fd_, data + done, size - done, static_cast<off_t>(offset + done));
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                break;
            done += static_cast<size_t>(got);
        }
        whole = done == size;
        return done;
    });
    if (!whole)
        return std::nullopt;
    return bytes;
}

bool ReadableFile::ends_at_size() const
{
    char more;
    for (;;) {
        ssize_t got = ::pread(fd_, &more, 1, static_cast<off_t>(size_));
        if (got < 0 && errno == EINTR)
            continue;
        return got == 0;
    }
}

std::optional<std::string> read_whole_file(const std::filesystem::path& path, uint64_t limit)
{
    auto file = ReadableFile::open(path);
    if (!file || file->size() > limit)
        return std::nullopt;
    auto bytes = file->read(0, file->size());
    // The files read here are only ever replaced whole, so one that grows while it is read
    // is someone else's.
    if (!bytes || !file->ends_at_size())
        return std::nullopt;
    return bytes;
}

} // namespace cv
