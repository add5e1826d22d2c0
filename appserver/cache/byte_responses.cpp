/*
 * Builds answers from cache entries and art blobs, with the status and Content-Range that the
 * Range header calls for. A cache entry comes either already cut, with its outcome and full length
 * in entry.part, or whole; whole bodies, art blobs among them, are parsed and cut here. Both ways
 * meet in the ranged_response that takes an outcome, and the public functions then add caching and
 * source headers.
 */
#include "appserver/cache/byte_responses.h"

#include "appserver/answers.h"
#include "appserver/cache/byte_ranges.h"
#include "appserver/cache/cache_names.h"
#include "appserver/mime_for_path.h"

namespace cv {

namespace {

// The status, body and Content-Range of the outcome, where `bytes` holds what the outcome
// names of a body of `length` bytes.
AppResponse ranged_response(const RangeOutcome& outcome, uint64_t length, std::string bytes, std::string_view content_type)
{
    switch (outcome.kind) {
    case RangeOutcome::Kind::Ignore:
        return bytes_response(200, content_type, std::move(bytes));
    case RangeOutcome::Kind::Unsatisfiable: {
        auto response = bytes_response(416, content_type, {});
        response.headers.emplace_back("Content-Range", "bytes */" + std::to_string(length));
        return response;
    }
    case RangeOutcome::Kind::Range:
        break;
    }
    // The bytes are already the slice, so they are sent as they are; applying outcome.start here
    // would count the offset twice.
    auto response = bytes_response(206, content_type, std::move(bytes));
    response.headers.emplace_back("Content-Range",
        "bytes " + std::to_string(outcome.start) + "-" + std::to_string(outcome.end) + "/" + std::to_string(length));
    return response;
}

// The request's range of a whole body.
AppResponse ranged_response(const AppRequest& request, std::string body, std::string_view content_type)
{
    // Read before the cut below: "bytes=2-5" of 10 bytes leaves 4 in body, but Content-Range must
    // still say "/10".
    uint64_t length = body.size();
    auto outcome = parse_range(find_header(request.headers, "range"), length);
    // parse_range keeps start and end inside the body, so substr cannot throw, and the inclusive
    // end needs the + 1.
    if (outcome.kind == RangeOutcome::Kind::Range)
        body = body.substr(outcome.start, outcome.end - outcome.start + 1);
    else if (outcome.kind == RangeOutcome::Kind::Unsatisfiable)
        body.clear();
    return ranged_response(outcome, length, std::move(body), content_type);
}

} // namespace

AppResponse serve_bytes(ResponseCache& cache, const AppRequest& request, CacheEntry entry, CacheSource source)
{
    AppResponse response;
    // With a part, entry.body may hold only a slice, so its size does not tell the whole length,
    // and reading the Range header against it again would give wrong offsets. Both outcome and
    // length therefore come from the part.
    if (entry.part) {
        cache.count_answer(source, entry.part->length);
        response = ranged_response(entry.part->range, entry.part->length, std::move(entry.body), entry.meta.content_type);
    } else {
        // Counted before the next line moves the body away.
        cache.count_answer(source, entry.body.size());
        response = ranged_response(request, std::move(entry.body), entry.meta.content_type);
    }
    response.headers.emplace_back("Accept-Ranges", "bytes");
    if (!entry.meta.cache_control.empty())
        response.headers.emplace_back("Cache-Control", entry.meta.cache_control);
    // Without a stored ETag the header is left out rather than sent empty.
    if (entry.meta.etag)
        response.headers.emplace_back("ETag", *entry.meta.etag);
    response.headers.emplace_back("X-CV-Cache", std::string(cache_source_name(source)));
    return response;
}

AppResponse serve_art_blob(const AppRequest& request, std::string bytes, std::string_view art_source)
{
    auto response = ranged_response(request, std::move(bytes), mime_for_path(request.path));
    response.headers.emplace_back("Accept-Ranges", "bytes");
    // Depends on the name alone: a path with a content hash may be kept for a year without asking,
    // another must be checked before each reuse.
    response.headers.emplace_back("Cache-Control", hashed_name(request.path) ? "public, max-age=31536000, immutable" : "no-cache");
    response.headers.emplace_back("X-CV-Art-Source", std::string(art_source));
    return response;
}

} // namespace cv
