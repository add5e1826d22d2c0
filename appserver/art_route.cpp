/*
 * Answers an art path from the art store first and from the cached forwarding second. A blob or a
 * failure from the store settles the request; otherwise serve_cached is asked, and its error may
 * be replaced by a local copy.
 */
#include "appserver/art_route.h"

#include "appserver/answers.h"
#include "appserver/cache/byte_responses.h"
#include "appserver/cache/cached_forwarding.h"
#include "art/art_serving.h"

namespace cv {

namespace {

AppResponse blob_answer(const AppRequest& request, ArtBlob blob)
{
    return serve_art_blob(request, std::move(blob.bytes), art_source_header(blob.source));
}

} // namespace

AppResponse art_route(const std::shared_ptr<DesktopState>& state, const AppRequest& request)
{
    auto answer = serve_art_request(*state->art, request.path);
    if (auto* blob = std::get_if<ArtBlob>(&answer))
        return blob_answer(request, std::move(*blob));
    if (auto* failure = std::get_if<ArtFailure>(&answer))
        return bytes_response(failure->status, plain_text_type, std::move(failure->message));
    auto cached = serve_cached(state, request);
    // A 401 goes to the page as it is, like the statuses below 400. Other errors, such as 404 or
    // 502, are returned only when no local copy exists.
    if (cached.status < 400 || cached.status == 401)
        return cached;
    if (auto blob = local_art(*state->art, request.path))
        return blob_answer(request, std::move(*blob));
    return cached;
}

} // namespace cv
