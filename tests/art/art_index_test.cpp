/*
 * Checks which indexes are accepted and what loading makes of them. is_valid_index is tried on
 * indexes built in memory, read_index_file on text written to a real file, and load_index on an
 * index that names one path twice. The tables mostly vary one thing from a good index, so a
 * failing row points at a single rule.
 */
#include "art/art_index.h"

#include "base/atomic_file.h"
#include "tests/art/art_fixture.h"

#include <gtest/gtest.h>

using namespace cv;
using cv::test::TempFolder;

namespace {

// The right form for a SHA-256 in hex, 64 lower-case digits, without being the hash of any
// particular content here.
const std::string hash_a(64, 'a');
const std::string hash_b(64, 'b');

// Builds the index without checking anything, so bad versions and entries reach the function under
// test as they are.
Index index_of(std::vector<Entry> entries, uint32_t version = 1)
{
    return Index{.version = version, .id = "pack-7", .entries = std::move(entries)};
}

} // namespace

TEST(ArtIndex, UsableIndexRules)
{
    struct Case {
        const char* what;
        Index index;
        bool usable;
    };
    // One bad entry refuses the whole index: in the upper-case row the first entry is good and the
    // second is not. Sizes are not judged, so 1ull << 60 bytes passes, and so does an index
    // without entries.
    const Case cases[] = {
        {"no entries", index_of({}), true},
        {"two good entries", index_of({{"/art/a.png", hash_a, 3}, {"/art/b/c.ogg", hash_b, 0}}), true},
        {"declared size far off", index_of({{"/art/a.png", hash_a, 1ull << 60}}), true},
        {"version 2", index_of({{"/art/a.png", hash_a, 3}}, 2), false},
        {"version 0", index_of({}, 0), false},
        {"one upper-case hash", index_of({{"/art/a.png", hash_a, 3}, {"/art/b.png", "A" + hash_a.substr(1), 3}}), false},
        {"63-character hash", index_of({{"/art/a.png", hash_a.substr(1), 3}}), false},
        {"path outside /art/", index_of({{"/game/a.png", hash_a, 3}}), false},
        {"path with ..", index_of({{"/art/../a.png", hash_a, 3}}), false},
        {"the index itself", index_of({{"/art/index.json", hash_a, 3}}), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(is_valid_index(c.index), c.usable) << c.what;
}

TEST(ArtIndex, AnIndexOfMoreThanAMillionEntriesIsRefused)
{
    // The limit is inclusive and counts entries, not distinct paths: every entry here has the same
    // path, and the index is still valid at exactly max_index_entries. One more copy refuses it.
    Index index = index_of(std::vector<Entry>(max_index_entries, Entry{"/art/a.png", hash_a, 1}));
    EXPECT_TRUE(is_valid_index(index));
    index.entries.push_back(index.entries.back());
    EXPECT_FALSE(is_valid_index(index));
}

TEST(ArtIndex, IndexFilesThatCannotBeUsedGiveNothing)
{
    TempFolder folder;
    // The raw string is cut open to insert the hash, giving one good entry object that the
    // accepted rows below reuse.
    auto entry = R"({"path":"/art/a.png","sha256":")" + hash_a + R"(","bytes":3})";
    struct Case {
        const char* what;
        std::string text;
        bool read;
    };
    // The array form holds the same values by position: version, id, then entries of path, hash
    // and size. Unknown keys are skipped, but a repeated known key is refused, since the two
    // values could disagree. The last row is sound JSON that breaks only a rule for entries, so
    // reading also applies the checks on content.
    const Case cases[] = {
        {"good", R"({"version":1,"id":"x","entries":[)" + entry + "]}", true},
        {"array form", R"([1,"x",[["/art/a.png",")" + hash_a + R"(",3]]])", true},
        {"keys in any order, unknown keys skipped", R"({"entries":[)" + entry + R"(],"extra":[1],"id":"x","version":1})", true},
        {"not JSON", "<html>", false},
        {"empty", "", false},
        {"wrong version", R"({"version":2,"id":"x","entries":[]})", false},
        {"duplicate key", R"({"version":1,"id":"x","id":"y","entries":[]})", false},
        {"duplicate key in an entry", R"({"version":1,"id":"x","entries":[{"path":"/art/a","path":"/art/b","sha256":")" + hash_a + R"(","bytes":1}]})", false},
        {"missing key", R"({"version":1,"entries":[]})", false},
        {"negative size", R"({"version":1,"id":"x","entries":[{"path":"/art/a.png","sha256":")" + hash_a + R"(","bytes":-1}]})", false},
        {"trailing data", R"({"version":1,"id":"x","entries":[]}x)", false},
        {"upper-case hash", R"({"version":1,"id":"x","entries":[{"path":"/art/a.png","sha256":")" + std::string(64, 'A') + R"(","bytes":1}]})", false},
    };
    for (const auto& c : cases) {
        auto file = folder.path() / "index.json";
        // Each row overwrites the same file; the ASSERT stops the test when the write fails, or
        // the row would judge the text of the row before.
        ASSERT_TRUE(write_atomically(file, c.text));
        EXPECT_EQ(read_index_file(file).has_value(), c.read) << c.what;
    }
    // A missing file and a folder in place of a file both give an empty result, with no exception.
    EXPECT_FALSE(read_index_file(folder.path() / "missing.json"));
    EXPECT_FALSE(read_index_file(folder.path()));
}

// Three entries become two blobs: "/art/a.png" comes first with hash_a and again with hash_b, and
// hash_b stays. "/art/b.png" shares hash_a with the entry that lost, which shows that entries are
// matched by path and not by hash.
TEST(ArtIndex, LoadedIndexKeepsTheLaterOfTwoEntriesForOnePath)
{
    auto loaded = load_index(index_of({{"/art/a.png", hash_a, 3}, {"/art/b.png", hash_a, 3}, {"/art/a.png", hash_b, 9}}));
    EXPECT_EQ(loaded.id, "pack-7");
    ASSERT_EQ(loaded.blobs.size(), 2u);
    EXPECT_EQ(loaded.blobs.at("/art/a.png"), hash_b);
    EXPECT_EQ(loaded.blobs.at("/art/b.png"), hash_a);
}
