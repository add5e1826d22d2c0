/*
 * Keeps one owner per descriptor through moves and closing.
 */
#include "base/file_descriptor.h"

#include <unistd.h>

namespace cv {

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept
{
    if (this != &other) {
        close();
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

FileDescriptor::~FileDescriptor()
{
    close();
}

bool FileDescriptor::close()
{
    if (fd_ < 0)
        return true;
    // The field becomes -1 before the close, even a failing one, so a reused number is not closed
    // later.
    return ::close(std::exchange(fd_, -1)) == 0;
}

} // namespace cv
