#pragma once

#include "net/live_request.h"
#include "records/records.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace cv {

// "/game/" and "/game-derived/": sent with the session token, and read from the cache only
// while a session is held.
bool is_game_path(std::string_view path);
// Game paths and "/art/", without a ".." segment: the GETs that go through the cache.
bool is_cacheable_path(std::string_view path);

struct CacheDirectives {
    uint64_t max_age = 0; // seconds
    uint64_t swr = 0;     // seconds of stale-while-revalidate
    bool immutable = false;
    bool operator==(const CacheDirectives&) const = default;
};

// Nothing when the answer must not be stored: no header, or "no-store". "no-cache" makes every
// value 0 and false. Directive names in any letter case; numbers that cannot be read count as 0.
std::optional<CacheDirectives> parse_cache_control(std::optional<std::string_view> header);

enum class Freshness {
    Fresh,
    // Past max-age but within the stale-while-revalidate window: answer now, refresh behind.
    StaleWithinWindow,
    // Ask the live server before answering.
    Expired,
};

Freshness freshness(const Meta& meta, uint64_t now_ms);

// The Meta for storing a 200 answer, or nothing when it may not be stored. A content-hashed
// art name is stored, immutable, exactly when the body's SHA-256 begins with the name's hash.
std::optional<Meta> cache_meta_for_response(std::string_view target, std::string_view path, const LiveResponse& answer, uint64_t now_ms);

// The Meta after a 304 confirmed the stored body.
Meta refresh_meta_after_304(const Meta& meta, const LiveResponse& answer, uint64_t now_ms);

} // namespace cv
