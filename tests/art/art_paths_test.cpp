/*
 * Checks the text rules for art paths and blob names: which request paths count as art, where a
 * hashed name sits in a path, what a blob's file name looks like, and which audio files are twins.
 * The functions only look at text, so each test is a table or a list of strings with the expected
 * results, and no files or servers are involved.
 */
#include "art/art_paths.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using namespace cv;

TEST(ArtPaths, ArtPathRules)
{
    struct Case {
        std::string path;
        bool accepted;
    };
    // Only "/art/index.json" itself is kept out; the same file name in a subfolder is ordinary
    // art. Two dots in a row are refused anywhere, even inside a name such as "a..b". The NUL row
    // gives its length, 10, because a string made from the bare literal would end at the NUL and
    // test "/art/nul" instead.
    const Case cases[] = {
        {"/art/", true},
        {"/art/chars.3f9a0c1d2e4b.json", true},
        {"/art/sfx/Door_Open-2.ogg", true},
        {"/art/a/b/c/d.png", true},
        {"/art", false},
        {"/art/index.json", false},
        {"/art/sub/index.json", true},
        {"/art/../secret", false},
        {"/art/a..b", false},
        {"/art/with blank.png", false},
        {"/art/caf\xc3\xa9.png", false},
        {"/art/q?x=1", false},
        {"/art/percent%2e.png", false},
        {"/art/back\\slash", false},
        {"/game/art/x.png", false},
        {"/ART/x.png", false},
        {"art/x.png", false},
        {std::string("/art/nul\0x", 10), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(is_art_path(c.path), c.accepted) << c.path;
}

TEST(ArtPaths, HashedNameIsTwelveLowerHexAfterTheFirstDotOfTheLastSegment)
{
    struct Case {
        std::string path;
        std::optional<std::string> name;
    };
    // The dot-separated parts after the first dot are tried in order and the first that fits wins,
    // so "a.0123456789ab.fedcba987654.ogg" gives "0123456789ab". Digits before the first dot or in
    // a folder name do not count, and neither do 11 or 13 digits.
    const Case cases[] = {
        {"/art/chars.3f9a0c1d2e4b.json", "3f9a0c1d2e4b"},
        {"/art/pack.0123456789ab", "0123456789ab"},
        {"/art/a.b.0123456789ab.ogg", "0123456789ab"},
        {"/art/a.0123456789ab.fedcba987654.ogg", "0123456789ab"},
        {"/art/dir.0123456789ab/plain.json", std::nullopt},
        {"/art/chars.json", std::nullopt},
        {"/art/3f9a0c1d2e4b.json", std::nullopt},
        {"/art/chars.3F9A0C1D2E4B.json", std::nullopt},
        {"/art/chars.3f9a0c1d2e4.json", std::nullopt},
        {"/art/chars.3f9a0c1d2e4bb.json", std::nullopt},
        {"/art/chars..3f9a0c1d2e4b", "3f9a0c1d2e4b"},
        {"/game/chars.3f9a0c1d2e4b.json", std::nullopt},
        {"/art/", std::nullopt},
    };
    for (const auto& c : cases) {
        auto name = hashed_name(c.path);
        // Copies the result into a std::string so that both sides of the comparison have the same
        // optional type.
        EXPECT_EQ(name ? std::optional<std::string>(*name) : std::nullopt, c.name) << c.path;
    }
}

TEST(ArtPaths, BlobNamesAreSixtyFourLowerHex)
{
    const std::string good(64, 'a');
    EXPECT_TRUE(is_hash_text(good));
    EXPECT_TRUE(is_hash_text("0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef"));
    EXPECT_FALSE(is_hash_text(std::string(63, 'a')));
    EXPECT_FALSE(is_hash_text(std::string(65, 'a')));
    EXPECT_FALSE(is_hash_text("A" + std::string(63, 'a')));
    EXPECT_FALSE(is_hash_text("g" + std::string(63, 'a')));
    // A suffix after a good hash is refused, so a file with such a name in the blobs folder is not
    // taken for a finished blob.
    EXPECT_FALSE(is_hash_text(good + ".tmp"));
    EXPECT_FALSE(is_hash_text(""));
}

TEST(ArtPaths, AudioStemJoinsTheOggAndMp3OfOneSound)
{
    struct Case {
        std::string path;
        std::optional<std::string> stem;
    };
    // The tail is a dot, twelve hex digits and the extension, 17 characters: the 30 of
    // "/art/sfx/door.0a1b2c3d4e5f.ogg" leave the 13 of "/art/sfx/door". Unlike a hashed name, the
    // digits may be upper case and the path need not begin with "/art/". A path that is all tail
    // gives an empty stem, which is not the same as no stem.
    const Case cases[] = {
        {"/art/sfx/door.0a1b2c3d4e5f.ogg", "/art/sfx/door"},
        {"/art/sfx/door.f5e4d3c2b1a0.mp3", "/art/sfx/door"},
        {"/art/sfx/door.0A1B2C3D4E5F.ogg", "/art/sfx/door"},
        {"/art/sfx/door.mp3", std::nullopt},
        {"/art/sfx/door.0a1b2c3d4e5.ogg", std::nullopt},
        {"/art/sfx/door.0a1b2c3d4e5fa.ogg", std::nullopt},
        {"/art/sfx/door.0a1b2c3d4e5g.ogg", std::nullopt},
        {"/art/sfx/door.0a1b2c3d4e5f.wav", std::nullopt},
        {".0a1b2c3d4e5f.ogg", ""},
        {".ogg", std::nullopt},
    };
    for (const auto& c : cases) {
        auto stem = audio_stem(c.path);
        EXPECT_EQ(stem ? std::optional<std::string>(*stem) : std::nullopt, c.stem) << c.path;
    }
}
