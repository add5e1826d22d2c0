#pragma once

#include "base/error.h"

#include <functional>
#include <string_view>

namespace cv {

// Opens a web link in the user's browser; callable from any thread.
using LinkOpener = std::function<Result<void>(std::string_view url)>;

// Opens a web link in the user's browser, or as CV_DESKTOP_OPEN_FILE (append the link as a
// line) or CV_DESKTOP_OPEN_CMD (run the command with the link as its last argument) say.
Result<void> open_web_link(std::string_view url);

} // namespace cv
