#include "base/atomic_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <openssl/rand.h>
#include <string>
#include <unistd.h>

namespace cv {

namespace {

std::string random_suffix()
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

std::string errno_text(std::string_view what, const std::filesystem::path& path)
{
    return std::string(what) + " " + path.string() + ": " + std::strerror(errno);
}

} // namespace

Result<void> write_atomically(const std::filesystem::path& target, std::span<const std::byte> bytes)
{
    std::filesystem::path temporary = target;
    temporary += "." + random_suffix() + ".tmp";
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return fail(errno_text("cannot create", temporary));
    auto give_up = [&](std::string message) -> Result<void> {
        ::close(fd);
        ::unlink(temporary.c_str());
        return fail(std::move(message));
    };
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return give_up(errno_text("cannot write", temporary));
        }
        done += static_cast<size_t>(written);
    }
    if (::fsync(fd) != 0)
        return give_up(errno_text("cannot flush", temporary));
    if (::close(fd) != 0) {
        ::unlink(temporary.c_str());
        return fail(errno_text("cannot close", temporary));
    }
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        auto message = errno_text("cannot rename to", target);
        ::unlink(temporary.c_str());
        return fail(std::move(message));
    }
    return {};
}

Result<void> write_atomically(const std::filesystem::path& target, std::string_view text)
{
    return write_atomically(target, std::as_bytes(std::span(text.data(), text.size())));
}

} // namespace cv
