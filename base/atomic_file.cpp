/*
 * Replaces a file by building its new content beside it and renaming that over it.
 * write_atomically picks a random temporary name, lets write_flushed_file create, fill and flush
 * that file, and renames last, so the target changes only once the new bytes are flushed. A
 * failure before the rename leaves the target as it was.
 */
#include "base/atomic_file.h"

#include "base/file_descriptor.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <openssl/rand.h>
#include <unistd.h>

namespace cv {

namespace {

std::string errno_text(std::string_view what, const std::filesystem::path& path)
{
    return std::string(what) + " " + path.string() + ": " + std::strerror(errno);
}

} // namespace

std::filesystem::path temporary_path(const std::filesystem::path& target, std::string_view suffix)
{
    std::filesystem::path temporary = target;
    // += adds no separator, so the file stays in the target's folder, where a rename need not
    // cross file systems: "a/x" with suffix "7f" gives "a/x.7f.tmp".
    temporary += "." + std::string(suffix) + ".tmp";
    return temporary;
}

std::string random_temporary_suffix()
{
    unsigned char bytes[8];
    if (RAND_bytes(bytes, sizeof bytes) != 1) {
        for (auto& byte : bytes)
            byte = static_cast<unsigned char>(std::rand());
    }
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    for (unsigned char byte : bytes) {
        text.push_back(digits[byte >> 4]);
        text.push_back(digits[byte & 15]);
    }
    return text;
}

Result<void> write_flushed_file(const std::filesystem::path& path, std::string_view bytes)
{
    // O_EXCL fails on an existing name, and that return comes before give_up, so a file this call
    // did not create is not unlinked.
    FileDescriptor fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (!fd.is_open())
        return fail(errno_text("cannot create", path));
    // Callers build the message first: the arguments are evaluated while errno still holds the
    // failure, before close and unlink can change it.
    auto give_up = [&](std::string message) -> Result<void> {
        fd.close();
        ::unlink(path.c_str());
        return fail(std::move(message));
    };
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t written = ::write(fd.get(), bytes.data() + done, bytes.size() - done);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return give_up(errno_text("cannot write", path));
        }
        done += static_cast<size_t>(written);
    }
    if (::fsync(fd.get()) != 0)
        return give_up(errno_text("cannot flush", path));
    if (!fd.close())
        return give_up(errno_text("cannot close", path));
    return {};
}

Result<void> flush_folder(const std::filesystem::path& folder)
{
    FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd.is_open())
        return fail(errno_text("cannot open", folder));
    if (::fsync(fd.get()) != 0)
        return fail(errno_text("cannot flush", folder));
    return {};
}

Result<void> write_atomically(const std::filesystem::path& target, std::string_view text)
{
    auto temporary = temporary_path(target, random_temporary_suffix());
    CV_TRY(write_flushed_file(temporary, text));
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        // Taken before unlink, which may overwrite errno.
        auto message = errno_text("cannot rename to", target);
        ::unlink(temporary.c_str());
        return fail(std::move(message));
    }
    return {};
}

Result<void> write_atomically(const std::filesystem::path& target, std::span<const std::byte> bytes)
{
    return write_atomically(target, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

} // namespace cv
