#include "appserver/cache/byte_ranges.h"
#include "appserver/cache/byte_responses.h"
#include "appserver/mime_for_path.h"

#include <gtest/gtest.h>

using namespace cv;

namespace {

using Kind = RangeOutcome::Kind;

AppRequest get(std::string path, std::optional<std::string> range = std::nullopt)
{
    AppRequest request{.method = "GET", .path = std::move(path)};
    if (range)
        request.headers.emplace_back("range", *range);
    return request;
}

std::string thousand_bytes()
{
    std::string body;
    for (int i = 0; i < 1000; ++i)
        body.push_back(static_cast<char>('a' + i % 26));
    return body;
}

} // namespace

TEST(ParseRange, AnswersEveryShapeOfHeader)
{
    struct Case {
        std::optional<std::string> header;
        uint64_t length;
        RangeOutcome outcome;
    };
    std::vector<Case> cases{
        {std::nullopt, 1000, {Kind::Ignore}},
        {"bytes=0-99", 1000, {Kind::Range, 0, 99}},
        {"bytes=900-", 1000, {Kind::Range, 900, 999}},
        {"bytes=900-5000", 1000, {Kind::Range, 900, 999}},
        {"bytes=-100", 1000, {Kind::Range, 900, 999}},
        {"bytes=-5000", 1000, {Kind::Range, 0, 999}},
        {"bytes=-1000", 1000, {Kind::Range, 0, 999}},
        {"bytes=1000-", 1000, {Kind::Unsatisfiable}},
        {"bytes=50-10", 1000, {Kind::Unsatisfiable}},
        {"bytes=-0", 1000, {Kind::Unsatisfiable}},
        {"bytes=0-10,20-30", 1000, {Kind::Ignore}},
        {"bytes=abc-10", 1000, {Kind::Ignore}},
        {"Bytes=0-10", 1000, {Kind::Ignore}},
        {"bytes=+5-9", 1000, {Kind::Range, 5, 9}},
        {"  bytes=5-9\t", 1000, {Kind::Range, 5, 9}},
        {"bytes =5-9", 1000, {Kind::Ignore}},
        {"bytes= 5-9", 1000, {Kind::Ignore}},
        {"bytes=", 1000, {Kind::Ignore}},
        {"bytes=-", 1000, {Kind::Ignore}},
        {"bytes=5", 1000, {Kind::Ignore}},
        {"bytes=5-9-", 1000, {Kind::Ignore}},
        {"bytes=-5-9", 1000, {Kind::Ignore}},
        {"bytes=0-0", 1000, {Kind::Range, 0, 0}},
        {"bytes=999-999", 1000, {Kind::Range, 999, 999}},
        {"bytes=0-18446744073709551615", 1000, {Kind::Range, 0, 999}},
        {"bytes=0-18446744073709551616", 1000, {Kind::Ignore}},
        {"bytes=18446744073709551615-", 1000, {Kind::Unsatisfiable}},
        {"bytes=-18446744073709551615", 1000, {Kind::Range, 0, 999}},
        {"bytes=+-5", 1000, {Kind::Ignore}},
        {"bytes=-+5", 1000, {Kind::Range, 995, 999}},
        {"items=0-5", 1000, {Kind::Ignore}},
        {"bytes=0-5", 0, {Kind::Ignore}},
        {"bytes=-0", 0, {Kind::Ignore}},
        {"bytes=5-", 0, {Kind::Ignore}},
        {std::string("bytes=0-5\0", 10), 1000, {Kind::Ignore}},
    };
    for (const auto& c : cases) {
        auto header = c.header ? std::optional<std::string_view>(*c.header) : std::nullopt;
        EXPECT_EQ(parse_range(header, c.length), c.outcome) << c.header.value_or("(none)") << " of " << c.length;
    }
}

TEST(ServeBytes, AnswersTheRangeTableOfAThousandByteBody)
{
    struct Case {
        std::optional<std::string> range;
        uint16_t status;
        size_t first;
        size_t count;
        std::optional<std::string> content_range;
    };
    std::vector<Case> cases{
        {std::nullopt, 200, 0, 1000, std::nullopt},
        {"bytes=0-99", 206, 0, 100, "bytes 0-99/1000"},
        {"bytes=900-", 206, 900, 100, "bytes 900-999/1000"},
        {"bytes=900-5000", 206, 900, 100, "bytes 900-999/1000"},
        {"bytes=-100", 206, 900, 100, "bytes 900-999/1000"},
        {"bytes=-5000", 206, 0, 1000, "bytes 0-999/1000"},
        {"bytes=1000-", 416, 0, 0, "bytes */1000"},
        {"bytes=50-10", 416, 0, 0, "bytes */1000"},
        {"bytes=-0", 416, 0, 0, "bytes */1000"},
        {"bytes=0-10,20-30", 200, 0, 1000, std::nullopt},
        {"bytes=abc-10", 200, 0, 1000, std::nullopt},
        {"Bytes=0-10", 200, 0, 1000, std::nullopt},
        {"bytes=+5-9", 206, 5, 5, "bytes 5-9/1000"},
    };
    auto body = thousand_bytes();
    for (const auto& c : cases) {
        ResponseCache cache("/nonexistent");
        Meta meta{.path = "/game/a", .etag = "\"v1\"", .content_type = "application/x-test", .cache_control = "max-age=60"};
        auto answer = serve_bytes(cache, get("/game/a", c.range), CacheEntry{meta, body}, CacheSource::Stale);
        auto label = c.range.value_or("(none)");
        EXPECT_EQ(answer.status, c.status) << label;
        EXPECT_EQ(answer.body, body.substr(c.first, c.count)) << label;
        EXPECT_EQ(find_header(answer.headers, "content-range"), c.content_range) << label;
        Headers expected{{"Content-Type", "application/x-test"}, {"X-Content-Type-Options", "nosniff"}};
        if (c.content_range)
            expected.emplace_back("Content-Range", *c.content_range);
        expected.insert(expected.end(), {{"Accept-Ranges", "bytes"}, {"Cache-Control", "max-age=60"}, {"ETag", "\"v1\""}, {"X-CV-Cache", "stale"}});
        EXPECT_EQ(answer.headers, expected) << label;
        // Every answer counts the whole stored body, a 416 included.
        EXPECT_EQ(cache.source_stats()["stale"], (nlohmann::json{{"files", 1}, {"bytes", 1000}})) << label;
    }
}

TEST(ServeBytes, NamesItsSourceAndLeavesOutCachingHeadersItHasNot)
{
    ResponseCache cache("/nonexistent");
    Meta bare{.path = "/art/a", .content_type = "image/png"};
    for (auto source : {CacheSource::Disk, CacheSource::Revalidated, CacheSource::Network, CacheSource::Stale}) {
        auto answer = serve_bytes(cache, get("/art/a"), CacheEntry{bare, "png"}, source);
        EXPECT_EQ(answer.headers, (Headers{{"Content-Type", "image/png"}, {"X-Content-Type-Options", "nosniff"}, {"Accept-Ranges", "bytes"},
                                      {"X-CV-Cache", std::string(cache_source_name(source))}}));
    }
    EXPECT_EQ(cache.source_stats().dump(),
        R"({"disk":{"bytes":3,"files":1},"network":{"bytes":3,"files":1},"revalidated":{"bytes":3,"files":1},"stale":{"bytes":3,"files":1}})");
    // An empty body never gets a range answer.
    EXPECT_EQ(serve_bytes(cache, get("/art/a", "bytes=0-0"), CacheEntry{bare, ""}, CacheSource::Disk).status, 200);
}

TEST(ServeArtBlob, TypesByPathAndMarksHashedNamesImmutable)
{
    struct Case {
        std::string path;
        std::string type;
        std::string cache_control;
    };
    std::vector<Case> cases{
        {"/art/pack.0123456789ab.ogg", "audio/ogg", "public, max-age=31536000, immutable"},
        {"/art/music/theme.OGG", "audio/ogg", "no-cache"},
        {"/art/folder.v2/readme", "application/octet-stream", "no-cache"},
    };
    for (const auto& c : cases) {
        auto answer = serve_art_blob(get(c.path), "ogg bytes", "installed");
        EXPECT_EQ(answer.status, 200);
        EXPECT_EQ(answer.headers, (Headers{{"Content-Type", c.type}, {"X-Content-Type-Options", "nosniff"}, {"Accept-Ranges", "bytes"},
                                      {"Cache-Control", c.cache_control}, {"X-CV-Art-Source", "installed"}}))
            << c.path;
    }
    auto ranged = serve_art_blob(get("/art/a.png", "bytes=-3"), "0123456789", "network");
    EXPECT_EQ(ranged.status, 206);
    EXPECT_EQ(ranged.body, "789");
    EXPECT_EQ(find_header(ranged.headers, "content-range"), "bytes 7-9/10");
}

TEST(MimeForPath, GoesByTheLastDotOfTheWholePathInAnyCase)
{
    std::vector<std::pair<std::string, std::string>> cases{
        {"/art/a.js", "text/javascript; charset=utf-8"},
        {"/art/a.MJS", "text/javascript; charset=utf-8"},
        {"/art/a.css", "text/css; charset=utf-8"},
        {"/art/a.html", "text/html; charset=utf-8"},
        {"/art/a.json", "application/json"},
        {"/art/a.txt", "text/plain; charset=utf-8"},
        {"/art/a.png", "image/png"},
        {"/art/a.jpg", "image/jpeg"},
        {"/art/a.JpEg", "image/jpeg"},
        {"/art/a.webp", "image/webp"},
        {"/art/a.svg", "image/svg+xml"},
        {"/art/a.ico", "image/x-icon"},
        {"/art/a.ttf", "font/ttf"},
        {"/art/a.woff2", "font/woff2"},
        {"/art/a.ogg", "audio/ogg"},
        {"/art/a.mp3", "audio/mpeg"},
        {"/art/a.wasm", "application/wasm"},
        {"/art/site.webmanifest", "application/manifest+json"},
        {"/art/a.htm", "application/octet-stream"},
        {"/art/a.gif", "application/octet-stream"},
        {"/art/a.wav", "application/octet-stream"},
        {"/art/a.woff", "application/octet-stream"},
        {"/art/png", "application/octet-stream"},
        {"/art/a.png/", "application/octet-stream"},
        {"/art/a.", "application/octet-stream"},
    };
    for (const auto& [path, type] : cases)
        EXPECT_EQ(mime_for_path(path), type) << path;
}
