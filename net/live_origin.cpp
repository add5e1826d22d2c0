/*
 * Decides which game server the program talks to and derives the texts that depend on it. The
 * environment value is trimmed and checked for an http or https prefix, and the built-in origin
 * stands in when it fails. The page policy uses the same origin in its WebSocket form.
 */
#include "net/live_origin.h"

#include "base/environment.h"
#include "base/setting_text.h"
#include "base/version.h"

namespace cv {

LiveServerOrigin server_origin()
{
    return server_origin_from(environment_setting("CV_DESKTOP_SERVER"));
}

std::optional<LiveServerOrigin> usable_server_origin(std::string_view env_value)
{
    std::string_view text = trimmed_setting(env_value).value_or("");
    while (text.ends_with('/'))
        text.remove_suffix(1);
    if (text.starts_with("https://") || text.starts_with("http://"))
        return LiveServerOrigin(text);
    return std::nullopt;
}

LiveServerOrigin server_origin_from(std::optional<std::string_view> env_value)
{
    return usable_server_origin(env_value.value_or("")).value_or(LiveServerOrigin(builtin_server_origin));
}

std::string websocket_origin(std::string_view origin)
{
    if (origin.starts_with("https://"))
        return "wss://" + std::string(origin.substr(8));
    if (origin.starts_with("http://"))
        return "ws://" + std::string(origin.substr(7));
    return std::string(origin);
}

std::string page_csp(std::string_view origin)
{
    return "default-src 'self'; script-src 'self'; style-src 'self' 'unsafe-inline'; img-src 'self' data: blob:; connect-src 'self' "
        + websocket_origin(origin)
        + " ipc: http://ipc.localhost; font-src 'self'; object-src 'none'; base-uri 'none'; form-action 'self'; frame-ancestors 'none'";
}

std::string_view window_title()
{
    return product_name;
}

} // namespace cv
