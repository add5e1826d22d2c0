#include "signin/link_opener.h"

#include "base/setting_text.h"
#include "platform/process.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace cv {

namespace {

// A set variable that is valid UTF-8 and not blank, trimmed; blank counts as unset.
std::optional<std::string> setting(const char* name)
{
    const char* value = std::getenv(name);
    if (!value)
        return std::nullopt;
    auto text = trimmed_setting(value);
    if (!text || text->empty())
        return std::nullopt;
    return std::string(*text);
}

// A link holds no blanks or control bytes: such a text could add lines to the open file or
// arguments to the command.
bool is_web_link(std::string_view url)
{
    if (!url.starts_with("https://") && !url.starts_with("http://"))
        return false;
    for (unsigned char c : url) {
        if (c <= 32 || c == 127)
            return false;
    }
    return true;
}

Result<void> append_line(const std::string& path, std::string_view url)
{
    int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return fail(std::strerror(errno));
    std::string line = std::string(url) + "\n";
    ssize_t written = ::write(fd, line.data(), line.size());
    int write_error = errno;
    ::close(fd);
    if (written != static_cast<ssize_t>(line.size()))
        return fail(written < 0 ? std::strerror(write_error) : "short write");
    return {};
}

} // namespace

Result<void> open_web_link(std::string_view url)
{
    if (!is_web_link(url))
        return fail("not a web link");
    if (auto file = setting("CV_DESKTOP_OPEN_FILE"))
        return append_line(*file, url);
    if (auto command = setting("CV_DESKTOP_OPEN_CMD")) {
        auto arguments = setting_words(*command);
        arguments.emplace_back(url);
        return start_detached(arguments);
    }
    if (auto started = start_detached({"xdg-open", std::string(url)}); !started)
        return fail("Could not open the browser: " + started.error().message);
    return {};
}

} // namespace cv
