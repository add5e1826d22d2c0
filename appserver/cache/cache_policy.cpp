/*
 * Decides which paths are cached, which answers may be stored and how long an entry stays fresh.
 * cache_meta_for_response makes the Meta of a new answer and refresh_meta_after_304 renews a
 * stored one; both stamp stored_ms, from which freshness later works out the age. Lifetimes come
 * from parse_cache_control, except that a content-hashed name is immutable by itself. No state is
 * held here, and the time is passed in.
 */
#include "appserver/cache/cache_policy.h"

#include "appserver/cache/cache_names.h"
#include "base/http_text.h"
#include "base/sha256.h"

#include <limits>
#include <string>

namespace cv {

namespace {

constexpr std::string_view default_content_type = "application/octet-stream";

uint64_t directive_number(std::string_view text)
{
    return read_unsigned_decimal(text).value_or(0);
}

// Stops at the largest value instead of wrapping; a huge max-age plus swr would otherwise come out
// small and expire the entry early.
uint64_t saturating_sum(uint64_t a, uint64_t b)
{
    return a > std::numeric_limits<uint64_t>::max() - b ? std::numeric_limits<uint64_t>::max() : a + b;
}

} // namespace

bool is_game_path(std::string_view path)
{
    return path.starts_with("/game/") || path.starts_with("/game-derived/");
}

bool is_cacheable_path(std::string_view path)
{
    if (!is_game_path(path) && !path.starts_with("/art/"))
        return false;
    size_t start = 0;
    // Compares whole segments, so "/art/a..b" passes and "/art/../x" does not. The last segment is
    // tested before the loop breaks, which also catches "/art/x/..".
    while (start <= path.size()) {
        auto slash = path.find('/', start);
        auto segment = path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (segment == "..")
            return false;
        if (slash == std::string_view::npos)
            break;
        start = slash + 1;
    }
    return true;
}

std::optional<CacheDirectives> parse_cache_control(std::optional<std::string_view> header)
{
    if (!header)
        return std::nullopt;
    constexpr std::string_view max_age = "max-age=";
    constexpr std::string_view swr = "stale-while-revalidate=";
    auto value = ascii_lower_case(*header);
    // The pieces are views into value, the lower-cased copy, which must outlive the loop.
    std::string_view rest = value;
    CacheDirectives directives;
    bool no_cache = false;
    while (true) {
        auto comma = rest.find(',');
        auto piece = trim_white_space(rest.substr(0, comma));
        // Returns at once, so no-store wins wherever it stands. no-cache is only noted and applied
        // after the loop, since a no-store may still follow it.
        if (piece == "no-store")
            return std::nullopt;
        if (piece == "no-cache")
            no_cache = true;
        else if (piece == "immutable")
            directives.immutable = true;
        else if (piece.starts_with(max_age))
            directives.max_age = directive_number(piece.substr(max_age.size()));
        else if (piece.starts_with(swr))
            directives.swr = directive_number(piece.substr(swr.size()));
        if (comma == std::string_view::npos)
            break;
        rest.remove_prefix(comma + 1);
    }
    // Zeros rather than nullopt: such an answer may still be stored if it has an ETag, and
    // freshness then reports it as expired on every use unless its name is content-hashed.
    if (no_cache)
        return CacheDirectives{};
    return directives;
}

Freshness freshness(const Meta& meta, uint64_t now_ms)
{
    // A clock set back counts as age 0 instead of wrapping to a huge age. Part seconds are
    // dropped, so 1999 ms is age 1.
    uint64_t age = now_ms < meta.stored_ms ? 0 : (now_ms - meta.stored_ms) / 1000;
    if (meta.immutable || age < meta.max_age)
        return Freshness::Fresh;
    // With max_age 60 and swr 30, ages 0 to 59 are fresh, 60 to 89 fall in the window and 90
    // onwards is expired.
    if (age < saturating_sum(meta.max_age, meta.swr))
        return Freshness::StaleWithinWindow;
    return Freshness::Expired;
}

std::optional<Meta> cache_meta_for_response(std::string_view target, std::string_view path, const LiveResponse& answer, uint64_t now_ms)
{
    auto cache_control = find_header(answer.headers, "cache-control");
    Meta meta{
        .path = std::string(target),
        .etag = find_header(answer.headers, "etag"),
        .content_type = find_header(answer.headers, "content-type").value_or(std::string(default_content_type)),
        .stored_ms = now_ms,
        .cache_control = cache_control.value_or(""),
    };
    // Cache-Control has no say in this branch. The body must match the hash in its name, because
    // the entry will count as fresh for good.
    if (auto hash = hashed_name(path)) {
        if (!sha256_hex(answer.body).starts_with(*hash))
            return std::nullopt;
        meta.immutable = true;
        return meta;
    }
    auto directives = parse_cache_control(cache_control);
    if (!directives)
        return std::nullopt;
    // An answer with max-age=0 is still worth storing when it has an ETag, as a 304 can renew it.
    // A stale-while-revalidate window alone is not enough.
    if (directives->max_age == 0 && !directives->immutable && !meta.etag)
        return std::nullopt;
    meta.max_age = directives->max_age;
    meta.swr = directives->swr;
    meta.immutable = directives->immutable;
    return meta;
}

Meta refresh_meta_after_304(const Meta& meta, const LiveResponse& answer, uint64_t now_ms)
{
    // Starts from a copy so that the path, content type and immutable flag stay; the flag is not
    // read again from the 304.
    Meta refreshed = meta;
    refreshed.stored_ms = now_ms;
    if (auto etag = find_header(answer.headers, "etag"))
        refreshed.etag = std::move(etag);
    auto cache_control = find_header(answer.headers, "cache-control");
    // A 304 with no Cache-Control, or with no-store, keeps the old lifetimes and header text.
    // Inside the branch the header surely exists, so moving from it is valid.
    if (auto directives = parse_cache_control(cache_control)) {
        refreshed.max_age = directives->max_age;
        refreshed.swr = directives->swr;
        refreshed.cache_control = std::move(*cache_control);
    }
    return refreshed;
}

} // namespace cv
