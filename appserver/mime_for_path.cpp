/*
 * Finds a content type by searching a small fixed table for the path's ending.
 */
#include "appserver/mime_for_path.h"

#include "base/http_text.h"

#include <array>
#include <utility>

namespace cv {

namespace {

// Endings are written in lower case and without the dot, because the search folds the path's
// ending first.
constexpr auto types = std::to_array<std::pair<std::string_view, std::string_view>>({
    {"js", "text/javascript; charset=utf-8"},
    {"mjs", "text/javascript; charset=utf-8"},
    {"css", "text/css; charset=utf-8"},
    {"html", "text/html; charset=utf-8"},
    {"json", "application/json"},
    {"txt", "text/plain; charset=utf-8"},
    {"png", "image/png"},
    {"jpg", "image/jpeg"},
    {"jpeg", "image/jpeg"},
    {"webp", "image/webp"},
    {"svg", "image/svg+xml"},
    {"ico", "image/x-icon"},
    {"ttf", "font/ttf"},
    {"woff2", "font/woff2"},
    {"ogg", "audio/ogg"},
    {"mp3", "audio/mpeg"},
    {"wasm", "application/wasm"},
    {"webmanifest", "application/manifest+json"},
});

} // namespace

std::string_view mime_for_path(std::string_view path)
{
    auto dot = path.rfind('.');
    // "/art/a.b/C.PNG" gives "png". "/art/a.b/readme" gives "b/readme", which matches no entry,
    // and a path without a dot is compared whole.
    auto extension = ascii_lower_case(dot == std::string_view::npos ? path : path.substr(dot + 1));
    for (const auto& [ending, type] : types) {
        if (extension == ending)
            return type;
    }
    return "application/octet-stream";
}

} // namespace cv
