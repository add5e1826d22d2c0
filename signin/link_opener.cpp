#include "signin/link_opener.h"

#include "base/append_file.h"
#include "base/environment.h"
#include "base/setting_text.h"
#include "platform/process.h"

#include <optional>
#include <string>
#include <vector>

namespace cv {

namespace {

// The setting trimmed; blank counts as unset.
std::optional<std::string> setting(const char* name)
{
    auto value = environment_setting(name);
    auto text = value ? trimmed_setting(*value) : std::nullopt;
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

} // namespace

Result<void> open_web_link(std::string_view url)
{
    if (!is_web_link(url))
        return fail("not a web link");
    if (auto file = setting("CV_DESKTOP_OPEN_FILE"))
        return append_to_file(*file, std::string(url) + "\n");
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
