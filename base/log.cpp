#include "base/log.h"

#include <string>
#include <unistd.h>

namespace cv {

void log_line(std::string_view text)
{
    // One write per line, so lines of different threads do not interleave.
    std::string line = "[cv-desktop] ";
    line.append(text);
    line.push_back('\n');
    std::string_view rest = line;
    while (!rest.empty()) {
        ssize_t written = ::write(STDERR_FILENO, rest.data(), rest.size());
        if (written <= 0)
            return;
        rest.remove_prefix(static_cast<size_t>(written));
    }
}

} // namespace cv
