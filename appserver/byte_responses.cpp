/*
 * Turns a whole body in memory into an answer that honours the request's Range header. serve_bytes
 * and serve_art_blob both let ranged_response choose 200, 206 or 416, then add their own headers:
 * the stored ones for a cache entry, or ones worked out from the path for an art blob.
 */
#include "appserver/byte_responses.h"

#include "appserver/answers.h"
#include "appserver/byte_ranges.h"
#include "appserver/cache_names.h"
#include "appserver/mime_for_path.h"

namespace cv {

namespace {

// The status, body and Content-Range for the request's Range header.
AppResponse ranged_response(const AppRequest& request, std::string body, std::string_view content_type)
{
    // Taken before the body is moved or cut, because Content-Range names the full length in both
    // 206 and 416 answers.
    auto length = body.size();
    auto outcome = parse_range(find_header(request.headers, "range"), length);
    switch (outcome.kind) {
    case RangeOutcome::Kind::Ignore:
        return bytes_response(200, content_type, std::move(body));
    case RangeOutcome::Kind::Unsatisfiable: {
        auto response = bytes_response(416, content_type, {});
        response.headers.emplace_back("Content-Range", "bytes */" + std::to_string(length));
        return response;
    }
    case RangeOutcome::Kind::Range:
        break;
    }
    // The end is inclusive, hence the + 1: "bytes=2-5" of a 10-byte body copies 4 bytes and is
    // labelled "bytes 2-5/10".
    auto response = bytes_response(206, content_type, body.substr(outcome.start, outcome.end - outcome.start + 1));
    response.headers.emplace_back("Content-Range",
        "bytes " + std::to_string(outcome.start) + "-" + std::to_string(outcome.end) + "/" + std::to_string(length));
    return response;
}

} // namespace

AppResponse serve_bytes(ResponseCache& cache, const AppRequest& request, CacheEntry entry, CacheSource source)
{
    // Must come before the body is moved away on the next line. The count is the whole body even
    // when a 206 or 416 is sent.
    cache.count_answer(source, entry.body.size());
    auto response = ranged_response(request, std::move(entry.body), entry.meta.content_type);
    response.headers.emplace_back("Accept-Ranges", "bytes");
    if (!entry.meta.cache_control.empty())
        response.headers.emplace_back("Cache-Control", entry.meta.cache_control);
    if (entry.meta.etag)
        response.headers.emplace_back("ETag", *entry.meta.etag);
    response.headers.emplace_back("X-CV-Cache", std::string(cache_source_name(source)));
    return response;
}

AppResponse serve_art_blob(const AppRequest& request, std::string bytes, std::string_view art_source)
{
    auto response = ranged_response(request, std::move(bytes), mime_for_path(request.path));
    response.headers.emplace_back("Accept-Ranges", "bytes");
    // A name that carries a content hash gets a new name with new content, so it may be kept for a
    // year; other names must be checked again before reuse.
    response.headers.emplace_back("Cache-Control", hashed_name(request.path) ? "public, max-age=31536000, immutable" : "no-cache");
    response.headers.emplace_back("X-CV-Art-Source", std::string(art_source));
    return response;
}

} // namespace cv
