/*
 * Appends a text through a descriptor opened for this one call, going on after a short write until
 * nothing is left.
 */
#include "base/append_file.h"

#include "base/file_descriptor.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace cv {

Result<void> append_to_file(const std::filesystem::path& path, std::string_view text)
{
    // O_APPEND moves each write to the file's current end, even when others append meanwhile.
    FileDescriptor fd(::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600));
    if (!fd.is_open())
        return fail(std::strerror(errno));
    while (!text.empty()) {
        ssize_t written = ::write(fd.get(), text.data(), text.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return fail(std::strerror(errno));
        if (written == 0)
            return fail("nothing was written");
        text.remove_prefix(static_cast<size_t>(written));
    }
    // Closed by hand because the destructor would drop the error.
    if (!fd.close())
        return fail(std::strerror(errno));
    return {};
}

} // namespace cv
