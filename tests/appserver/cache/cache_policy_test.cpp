#include "appserver/cache/cache_policy.h"

#include "base/sha256.h"

#include <gtest/gtest.h>

using namespace cv;

namespace {

LiveResponse answer(Headers headers, std::string body = "body")
{
    return LiveResponse{200, std::move(headers), std::move(body)};
}

} // namespace

TEST(PathClasses, GamePathsCarryTheTokenAndArtIsCachedWithoutParentSegments)
{
    struct Case {
        std::string path;
        bool game;
        bool cacheable;
    };
    std::vector<Case> cases{
        {"/game/a.dat", true, true},
        {"/game-derived/a.json", true, true},
        {"/art/a.png", false, true},
        {"/art/index.json", false, true},
        {"/game", false, false},
        {"/gamex/a", false, false},
        {"/Game/a.dat", false, false},
        {"/api/build", false, false},
        {"/game/../api/x", true, false},
        {"/art/a/..", false, false},
        {"/art/..a/b", false, true},
        {"/art/a../b", false, true},
        {"/game/./a", true, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(is_game_path(c.path), c.game) << c.path;
        EXPECT_EQ(is_cacheable_path(c.path), c.cacheable) << c.path;
    }
}

TEST(ParseCacheControl, FollowsTheDirectivesInOrder)
{
    struct Case {
        std::optional<std::string> header;
        std::optional<CacheDirectives> directives;
    };
    std::vector<Case> cases{
        {std::nullopt, std::nullopt},
        {"", CacheDirectives{}},
        {"max-age=60, stale-while-revalidate=30", CacheDirectives{60, 30, false}},
        {"MAX-AGE=300", CacheDirectives{300, 0, false}},
        {"public, max-age=31536000, immutable", CacheDirectives{31536000, 0, true}},
        {"max-age=-1", CacheDirectives{0, 0, false}},
        {"max-age=abc", CacheDirectives{0, 0, false}},
        {"max-age=", CacheDirectives{0, 0, false}},
        {"max-age=+", CacheDirectives{0, 0, false}},
        {"max-age=+7", CacheDirectives{7, 0, false}},
        {"max-age=18446744073709551615", CacheDirectives{18446744073709551615u, 0, false}},
        {"max-age=18446744073709551616", CacheDirectives{0, 0, false}},
        {"max-age = 300", CacheDirectives{0, 0, false}},
        {"  max-age=5  ,\tstale-while-revalidate=9 ", CacheDirectives{5, 9, false}},
        {"max-age=5, max-age=8", CacheDirectives{8, 0, false}},
        {"max-age=60, no-cache, immutable", CacheDirectives{0, 0, false}},
        {"no-cache, no-store", std::nullopt},
        {"max-age=60, NO-STORE", std::nullopt},
        {"public", CacheDirectives{}},
        {",,,", CacheDirectives{}},
        {"max-age=60x", CacheDirectives{0, 0, false}},
    };
    for (const auto& c : cases) {
        auto header = c.header ? std::optional<std::string_view>(*c.header) : std::nullopt;
        EXPECT_EQ(parse_cache_control(header), c.directives) << c.header.value_or("(none)");
    }
}

TEST(Freshness, ComesFromWholeSecondsOfAgeAgainstMaxAgeAndTheWindow)
{
    constexpr uint64_t t = 1'700'000'000'000;
    Meta meta{.path = "/game/a", .content_type = "x", .stored_ms = t, .max_age = 60, .swr = 30};
    Meta forever = meta;
    forever.immutable = true;
    forever.max_age = 0;
    Meta endless = meta;
    endless.max_age = 18446744073709551615u;
    endless.swr = 5;
    struct Case {
        const Meta& meta;
        uint64_t now;
        Freshness expected;
    };
    std::vector<Case> cases{
        {meta, t, Freshness::Fresh},
        {meta, t + 59'999, Freshness::Fresh},
        {meta, t + 60'000, Freshness::StaleWithinWindow},
        {meta, t + 89'999, Freshness::StaleWithinWindow},
        {meta, t + 90'000, Freshness::Expired},
        // A clock that went back counts as age 0.
        {meta, t - 5'000, Freshness::Fresh},
        {meta, 0, Freshness::Fresh},
        {forever, t + 999'999'999'999, Freshness::Fresh},
        {endless, 18446744073709551615u, Freshness::Fresh},
    };
    for (const auto& c : cases)
        EXPECT_EQ(freshness(c.meta, c.now), c.expected) << c.now - t;
}

TEST(CacheMetaForResponse, StoresOnlyWhatCanBeReusedOrRevalidated)
{
    struct Case {
        std::string name;
        Headers headers;
        std::optional<CacheDirectives> stored;
    };
    std::vector<Case> cases{
        {"no cache-control", {{"etag", "\"a\""}}, std::nullopt},
        {"no-store", {{"cache-control", "no-store"}, {"etag", "\"a\""}}, std::nullopt},
        {"max-age", {{"cache-control", "max-age=60, stale-while-revalidate=30"}}, CacheDirectives{60, 30, false}},
        {"public without a tag", {{"cache-control", "public"}}, std::nullopt},
        {"public with a tag", {{"cache-control", "public"}, {"etag", "\"a\""}}, CacheDirectives{0, 0, false}},
        {"no-cache with a tag", {{"cache-control", "no-cache"}, {"etag", "W/\"a\""}}, CacheDirectives{0, 0, false}},
        {"window alone", {{"cache-control", "stale-while-revalidate=30"}}, std::nullopt},
        {"max-age 0", {{"cache-control", "max-age=0"}}, std::nullopt},
        {"immutable alone", {{"cache-control", "immutable"}}, CacheDirectives{0, 0, true}},
    };
    for (const auto& c : cases) {
        auto meta = cache_meta_for_response("/game/a.dat?v=1", "/game/a.dat", answer(c.headers), 1234);
        ASSERT_EQ(meta.has_value(), c.stored.has_value()) << c.name;
        if (!meta)
            continue;
        EXPECT_EQ((CacheDirectives{meta->max_age, meta->swr, meta->immutable}), *c.stored) << c.name;
        EXPECT_EQ(meta->path, "/game/a.dat?v=1") << c.name;
        EXPECT_EQ(meta->stored_ms, 1234u) << c.name;
        EXPECT_EQ(meta->etag, find_header(c.headers, "etag")) << c.name;
        EXPECT_EQ(meta->cache_control, find_header(c.headers, "cache-control").value_or("")) << c.name;
        EXPECT_EQ(meta->content_type, "application/octet-stream") << c.name;
    }
    auto typed = cache_meta_for_response("/game/a", "/game/a", answer({{"cache-control", "max-age=1"}, {"content-type", "text/plain"}}), 0);
    EXPECT_EQ(typed->content_type, "text/plain");
}

TEST(CacheMetaForResponse, HashedArtIsStoredForeverOnlyWhenTheBodyMatchesItsName)
{
    std::string body = "pack bytes";
    auto hash = sha256_hex(body).substr(0, 12);
    auto path = "/art/pack." + hash + ".ogg";
    auto stored = cache_meta_for_response(path, path, answer({{"cache-control", "no-store"}}, body), 5);
    ASSERT_TRUE(stored);
    EXPECT_TRUE(stored->immutable);
    EXPECT_EQ(stored->max_age, 0u);
    EXPECT_EQ(stored->swr, 0u);
    EXPECT_EQ(stored->cache_control, "no-store");

    EXPECT_FALSE(cache_meta_for_response(path, path, answer({{"cache-control", "max-age=600"}}, "other bytes"), 5));
    // Under /game/ the same name is no hashed name: its Cache-Control decides.
    auto game = "/game/pack." + hash + ".ogg";
    EXPECT_FALSE(cache_meta_for_response(game, game, answer({{"cache-control", "no-store"}}, body), 5));
}

TEST(RefreshMetaAfter304, TakesTheNewTagAndReadableDirectivesButKeepsImmutable)
{
    Meta meta{.path = "/game/a", .etag = "\"old\"", .content_type = "text/plain", .stored_ms = 10, .max_age = 60, .swr = 5,
        .immutable = true, .cache_control = "max-age=60, stale-while-revalidate=5"};
    auto reply = [](Headers headers) { return LiveResponse{304, std::move(headers), {}}; };

    auto bare = refresh_meta_after_304(meta, reply({}), 99);
    Meta expected = meta;
    expected.stored_ms = 99;
    EXPECT_EQ(bare, expected);

    auto renewed = refresh_meta_after_304(meta, reply({{"etag", "\"new\""}, {"cache-control", "max-age=5"}}), 99);
    expected.etag = "\"new\"";
    expected.max_age = 5;
    expected.swr = 0;
    expected.cache_control = "max-age=5";
    EXPECT_EQ(renewed, expected);

    auto refused = refresh_meta_after_304(meta, reply({{"cache-control", "no-store"}}), 99);
    EXPECT_EQ(refused.max_age, 60u);
    EXPECT_EQ(refused.cache_control, meta.cache_control);
}
