/*
 * Turns a request path into a file of the embedded client by way of the asset lookup and wraps it
 * as an answer. A path the lookup does not know gives nothing, so the caller chooses the fallback.
 */
#include "appserver/embedded_pages.h"

#include "appserver/answers.h"
#include "net/live_origin.h"

namespace cv {

namespace {

std::string_view page_for(std::string_view path)
{
    if (path == "/how-to-play")
        return "/how-to-play.html";
    if (path == "/whats-new")
        return "/whats-new.html";
    // The guide-start page is linked by its short name, which the table alone would not find.
    if (path == "/getting-started")
        return "/guide-start.html";
    if (path == "/")
        return "/index.html";
    return path;
}

} // namespace

std::optional<AppResponse> serve_embedded_page(const DesktopState& state, std::string_view path)
{
    auto file = state.asset_lookup(page_for(path));
    if (!file)
        return std::nullopt;
    auto response = bytes_response(200, file->mime_type, std::move(file->bytes));
    // This view refers to data the program carries, not to `file->bytes`, which the line above has
    // already moved away.
    response.stored_brotli = file->stored_brotli;
    if (file->mime_type.starts_with("text/html")) {
        response.headers.emplace_back("Content-Security-Policy", page_csp(state.settings.origin));
        response.headers.emplace_back("Cache-Control", "no-cache");
    }
    return response;
}

} // namespace cv
