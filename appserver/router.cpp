/*
 * Picks the handler for each request by path and method; the first match wins, so the order of the
 * checks matters. Desktop requests come first, then art and cacheable paths, embedded files and
 * the logout, and the rest goes to the live server. An embedded page can still replace a failed
 * answer from there.
 */
#include "appserver/router.h"

#include "appserver/answers.h"
#include "appserver/art_route.h"
#include "appserver/cache/cache_policy.h"
#include "appserver/cache/cached_forwarding.h"
#include "appserver/desktop_api.h"
#include "appserver/embedded_pages.h"
#include "appserver/forwarding.h"
#include "art/art_paths.h"

namespace cv {

namespace {

constexpr std::string_view desktop_prefix = "/__desktop/";

bool is_embedded_path(std::string_view path)
{
    return path == "/" || path == "/index.html" || path.starts_with("/assets/");
}

bool replaced_by_page(const AppRequest& request, const AppResponse& answer)
{
    // The range from 502 includes the forwarder's own answer for an unreachable server; a 500 or
    // 501 reaches the page unchanged.
    return request.method == "GET" && (answer.status == 404 || answer.status >= 502);
}

} // namespace

AppResponse handle_request(const std::shared_ptr<DesktopState>& state, const AppRequest& request)
{
    const auto& path = request.path;
    // The handler gets the name without the prefix: "/__desktop/info" arrives as "info".
    if (path.starts_with(desktop_prefix))
        return desktop_api(*state, path.substr(desktop_prefix.size()), request);
    if (path == "/auth/discord")
        return AppResponse{302, {{"Location", "/"}}, {}};
    if (request.method == "GET" && is_art_path(path))
        return art_route(state, request);
    if (request.method == "GET" && is_cacheable_path(path))
        return serve_cached(state, request);
    if (is_embedded_path(path)) {
        // HEAD is let through here because the art and cache branches above take GET alone.
        if (request.method != "GET" && request.method != "HEAD")
            return json_error(405, "method not allowed");
        if (auto page = serve_embedded_page(*state, path))
            return std::move(*page);
        return bytes_response(404, plain_text_type, "not found");
    }
    // Answered here instead of being forwarded, so that the session held by the program ends as
    // well.
    if (request.method == "POST" && path == "/auth/logout") {
        sign_out(*state);
        return json_response(200, nlohmann::json{{"ok", true}});
    }

    auto answer = forward_to_live_server(*state, request);
    if (replaced_by_page(request, answer)) {
        // When no embedded file fits the path either, the live server's answer stands.
        if (auto page = serve_embedded_page(*state, path))
            return std::move(*page);
    }
    return answer;
}

} // namespace cv
