#include "art/blob_folder.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace cv {

namespace {

// Small enough to stay in the processor's cache between the read and the hash.
constexpr size_t piece_size = 1 << 20;

bool is_plain_name(std::string_view name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
        name.find('\0') == std::string_view::npos;
}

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

std::optional<BlobFolder> BlobFolder::open(const std::filesystem::path& root)
{
    FileDescriptor fd(::open((root / "blobs").c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!fd.is_open())
        return std::nullopt;
    return BlobFolder(std::move(fd));
}

BlobFolder::Read BlobFolder::read(std::string_view name, uint64_t limit, Sha256* hasher) const
{
    if (!is_plain_name(name))
        return {};
    // Not blocking: a FIFO under a blob's name must not hold the reader.
    FileDescriptor fd(::openat(fd_.get(), std::string(name).c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!fd.is_open())
        return {};
    struct stat status {};
    if (::fstat(fd.get(), &status) != 0 || !S_ISREG(status.st_mode))
        return {};
    if (static_cast<uint64_t>(status.st_size) > limit)
        return {.kind = Read::Kind::TooLarge, .bytes = {}};

    std::string bytes;
    bool failed = false;
    const auto size = static_cast<size_t>(status.st_size);
    // The room handed over may be larger than asked for (see base/whole_file.cpp).
    bytes.resize_and_overwrite(size, [&](char* data, size_t) {
        ssize_t got = read_into(fd.get(), data, size, hasher);
        failed = got < 0;
        return failed ? 0 : static_cast<size_t>(got);
    });
    if (failed)
        return {};
    // A file that grew since its size was taken is read to its end, within the limit.
    while (bytes.size() >= static_cast<size_t>(status.st_size)) {
        char more[65536];
        ssize_t got = read_into(fd.get(), more, sizeof more, hasher);
        if (got < 0)
            return {};
        if (got == 0)
            break;
        if (bytes.size() + static_cast<size_t>(got) > limit)
            return {.kind = Read::Kind::TooLarge, .bytes = {}};
        bytes.append(more, static_cast<size_t>(got));
    }
    return {.kind = Read::Kind::Bytes, .bytes = std::move(bytes)};
}

bool BlobFolder::has_file(std::string_view name) const
{
    struct stat status {};
    return is_plain_name(name) && ::fstatat(fd_.get(), std::string(name).c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISREG(status.st_mode);
}

std::optional<std::vector<BlobFolder::File>> BlobFolder::files() const
{
    FileDescriptor listing_fd(::fcntl(fd_.get(), F_DUPFD_CLOEXEC, 0));
    if (!listing_fd.is_open())
        return std::nullopt;
    DIR* listing = ::fdopendir(listing_fd.get());
    if (!listing)
        return std::nullopt;
    // The listing owns the copy from here on.
    listing_fd.release();
    // The copy shares its position with the folder's own descriptor.
    ::rewinddir(listing);
    std::vector<File> files;
    bool failed = false;
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(listing);
        if (!entry) {
            failed = errno != 0;
            break;
        }
        std::string_view name = entry->d_name;
        struct stat status {};
        if (!is_plain_name(name) || ::fstatat(fd_.get(), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(status.st_mode))
            continue;
        files.push_back(File{std::string(name), static_cast<uint64_t>(status.st_size)});
    }
    ::closedir(listing);
    if (failed)
        return std::nullopt;
    return files;
}

void BlobFolder::remove(std::string_view name) const
{
    if (is_plain_name(name))
        ::unlinkat(fd_.get(), std::string(name).c_str(), 0);
}

} // namespace cv
