#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace cv {

// "scheme://host" of the live game server, without a trailing "/". Request URLs are
// formed by appending a path that begins with "/".
using LiveServerOrigin = std::string;

// The live server's own origin, used unless the environment names a usable one.
inline constexpr std::string_view builtin_server_origin = "https://play.corvantis.net";

// The origin from CV_DESKTOP_SERVER, or the built-in one.
LiveServerOrigin server_origin();

// The origin a value of CV_DESKTOP_SERVER names: the value trimmed of white space and
// trailing "/", when it is valid UTF-8 and begins with "https://" or "http://".
std::optional<LiveServerOrigin> usable_server_origin(std::string_view env_value);

// The origin for a value of CV_DESKTOP_SERVER (nothing when unset): the usable origin it
// names, otherwise the built-in origin.
LiveServerOrigin server_origin_from(std::optional<std::string_view> env_value);

// The origin with "https://" turned into "wss://" and "http://" into "ws://".
std::string websocket_origin(std::string_view origin);

// The Content-Security-Policy of the pages, which may open sockets to the live server only.
std::string page_csp(std::string_view origin);

// The product title of the main window.
std::string_view window_title();

} // namespace cv
