#include "appserver/cache/cache_names.h"

#include <gtest/gtest.h>

using namespace cv;

TEST(CacheKey, IsTheHexDigestOfOriginLineFeedAndTarget)
{
    struct Case {
        std::string origin;
        std::string path;
        std::string query;
        std::string key;
    };
    std::vector<Case> cases{
        {"https://play.example", "/game/a.dat", "", "197f7d0829d4d3a41093cdd20558990215fb84d60f972c31f863a3137b9b185b"},
        {"https://play.example", "/game/a.dat", "v=2", "95817c6ece6aa5650454b0d799c953ad035de647954d835682c2dc02d768012c"},
        {"", "", "", "01ba4719c80b6fe911b091a7c05124b64eeece964e09c058ef8f9805daca546b"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cache_key(c.origin, request_target(c.path, c.query)), c.key) << c.path << "?" << c.query;
}

TEST(CacheKey, SeparatesQueriesAndOriginsButNotAnEmptyQuery)
{
    auto bare = cache_key("https://play.example", request_target("/game/a.dat", ""));
    EXPECT_EQ(request_target("/game/a.dat", ""), "/game/a.dat");
    EXPECT_EQ(request_target("/game/a.dat", "v=2"), "/game/a.dat?v=2");
    EXPECT_NE(cache_key("https://play.example", "/game/a.dat?v=2"), bare);
    EXPECT_NE(cache_key("https://other.example", "/game/a.dat"), bare);
    // The line feed keeps origin and target apart: the same bytes split elsewhere differ.
    EXPECT_NE(cache_key("https://play.example/game", "/a.dat"), cache_key("https://play.example", "/game/a.dat"));
}

TEST(HashedName, TakesTheFirstTwelveDigitPieceAfterTheFirstDotOfAnArtName)
{
    struct Case {
        std::string path;
        std::optional<std::string> hash;
        std::optional<std::string> family;
    };
    std::vector<Case> cases{
        {"/art/chars.3f9a0c1d2e4b.json", "3f9a0c1d2e4b", "/art/chars..json"},
        {"/art/pack.0123456789ab.bin", "0123456789ab", "/art/pack..bin"},
        {"/art/x.big.3f9a0c1d2e4b", "3f9a0c1d2e4b", "/art/x.big.3f9a0c1d2e4b"},
        {"/art/sub.dir/a.0123456789ab.0123456789ac.ogg", "0123456789ab", "/art/sub.dir/a..0123456789ac.ogg"},
        {"/art/chars.3F9A0C1D2E4B.json", std::nullopt, std::nullopt},
        {"/game/chars.3f9a0c1d2e4b.json", std::nullopt, std::nullopt},
        {"/art/3f9a0c1d2e4b.json", std::nullopt, std::nullopt},
        {"/art/chars.3f9a0c1d2e4.json", std::nullopt, std::nullopt},
        {"/art/chars.3f9a0c1d2e4bb.json", std::nullopt, std::nullopt},
        {"/art/a.0123456789ab.x/plain.png", std::nullopt, std::nullopt},
        {"/art/", std::nullopt, std::nullopt},
        {"/art/name..", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        auto hash = hashed_name(c.path);
        EXPECT_EQ(hash ? std::optional<std::string>(*hash) : std::nullopt, c.hash) << c.path;
        EXPECT_EQ(family_key(c.path), c.family) << c.path;
    }
}
