#include "base/whole_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace cv {

Result<ReadableFile> ReadableFile::open(const std::filesystem::path& path)
{
    // Not blocking: a FIFO in place of a file must not hold the reader.
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!fd.is_open())
        return fail(std::strerror(errno));
    struct stat status {};
    if (::fstat(fd.get(), &status) != 0)
        return fail(std::strerror(errno));
    if (S_ISDIR(status.st_mode))
        return fail(std::strerror(EISDIR));
    if (!S_ISREG(status.st_mode))
        return fail("not a regular file");
    return ReadableFile(std::move(fd), static_cast<uint64_t>(status.st_size));
}

Result<std::string> ReadableFile::read(uint64_t offset, uint64_t length) const
{
    bool whole = false;
    int error = 0;
    std::string bytes;
    // g++ 12's resize_and_overwrite may hand over more room than asked for (its own growth of
    // the capacity), so the size is the one asked for, not the one handed over.
    const auto size = static_cast<size_t>(length);
    bytes.resize_and_overwrite(size, [&](char* data, size_t) {
        size_t done = 0;
        while (done < size) {
            ssize_t got = ::pread(fd_.get(), data + done, size - done, static_cast<off_t>(offset + done));
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                error = errno;
            if (got <= 0)
                break;
            done += static_cast<size_t>(got);
        }
        whole = done == size;
        return done;
    });
    if (error != 0)
        return fail(std::strerror(error));
    if (!whole)
        return fail("the file ends early");
    return bytes;
}

bool ReadableFile::ends_at_size() const
{
    char more;
    for (;;) {
        ssize_t got = ::pread(fd_.get(), &more, 1, static_cast<off_t>(size_));
        if (got < 0 && errno == EINTR)
            continue;
        return got == 0;
    }
}

Result<std::string> read_whole_file(const std::filesystem::path& path, uint64_t limit)
{
    auto file = CV_TRY(ReadableFile::open(path));
    if (file.size() > limit)
        return fail("larger than " + std::to_string(limit) + " bytes");
    auto bytes = CV_TRY(file.read(0, file.size()));
    // A file that grows while it is read is being written: what was read may end in the
    // middle of what is written.
    if (!file.ends_at_size())
        return fail("the file changed while it was read");
    return bytes;
}

} // namespace cv
