/*
 * Checks the response cache against real files in a temporary folder. A test acts through the
 * cache and then looks at the folder, or plants files by hand and sees what the cache makes of
 * them. An entry is a pair of files, the body in key.bin and its Meta in key.json, and much of the
 * code here is about the two getting out of step: failed writes, folders in the way, writes cut
 * short. The tests of the counters and of the locks open a path that does not exist, as they need
 * no files.
 */
#include "appserver/cache/cache_names.h"
#include "appserver/cache/entry_files.h"
#include "appserver/cache/response_cache.h"
#include "base/atomic_file.h"
#include "tests/appserver/cache/file_size_limit.h"
#include "tests/fakes/temp_folder.h"
#include "tests/fakes/text_files.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace cv;
using cv::test::FileSizeLimit;
using cv::test::read_text;
using cv::test::TempFolder;
using cv::test::write_text;

namespace {

// The defaults let a test spell out only what it is about. The etag carries its own quotes, as it
// does in an HTTP header.
Meta meta_for(std::string path, uint64_t stored_ms = 1000, std::string etag = "\"v1\"")
{
    return Meta{.path = std::move(path), .etag = std::move(etag), .content_type = "application/octet-stream", .stored_ms = stored_ms, .max_age = 60};
}

// Gives every name in the folder, temporary files included. A directory iterator has no fixed
// order, so the names are sorted before they are compared.
std::vector<std::string> names_in(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Sorted so that the tests do not depend on the order of the rows. Where that order matters, for
// two versions of equal age, the test reads list() itself.
std::vector<std::string> listed_keys(const ResponseCache& cache)
{
    std::vector<std::string> keys;
    for (const auto& row : cache.list())
        keys.push_back(row.key);
    std::sort(keys.begin(), keys.end());
    return keys;
}

} // namespace

TEST(ResponseCache, KeepsEachEntryAsABodyAndItsMetaInTheFilesFolder)
{
    TempFolder folder;
    auto cache = open_response_cache(folder.path() / "cache");
    // The store keeps its files one level below the folder it was opened on, so tests that plant
    // files by hand must put them under root().
    ASSERT_EQ(cache->root(), folder.path() / "cache" / "files");
    auto meta = meta_for("/game/a.dat");
    cache->put("k1", meta, "body one");

    EXPECT_EQ(names_in(cache->root()), (std::vector<std::string>{"k1.bin", "k1.json"}));
    EXPECT_EQ(read_text(cache->root() / "k1.bin"), "body one");
    // The file holds just the text of write_meta, which is why other tests can plant a valid entry
    // with write_text.
    EXPECT_EQ(read_text(cache->root() / "k1.json"), write_meta(meta));
    auto entry = cache->get("k1");
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->meta, meta);
    EXPECT_EQ(entry->body, "body one");
    EXPECT_EQ(cache->get_meta("k1"), meta);
    ASSERT_EQ(cache->list().size(), 1u);
    // The size is that of the body alone, 8 bytes for "body one"; the Meta's file is not counted,
    // here or in usage().
    EXPECT_EQ(cache->list()[0].size, 8u);
    EXPECT_EQ(cache->usage().files, 1u);
    EXPECT_EQ(cache->usage().bytes, 8u);

    cache->delete_entry("k1");
    EXPECT_FALSE(cache->get("k1"));
    EXPECT_TRUE(names_in(cache->root()).empty());
    // Deleting what is not there is no failure.
    cache->delete_entry("k1");
}

// The lookups ask for different things: get needs a valid Meta and a body that can be read, while
// list needs the Meta only. Each key below breaks one of the two files, so the result shows which
// of them a lookup depends on.
TEST(ResponseCache, MissingAndBrokenFilesMakeAnEntryAbsentOrEmpty)
{
    TempFolder folder;
    auto cache = open_response_cache(folder.path());
    auto root = cache->root();
    // A Meta whose body is missing exists, with size 0, but get finds nothing.
    write_text(root / "no-body.json", write_meta(meta_for("/game/a")));
    // A body without a Meta is nothing at all.
    write_text(root / "no-meta.bin", "orphan");
    // Texts that are not a Meta.
    std::vector<std::string> bad_metas{"", "garbage", "{}", R"({"url":"/x"})", write_meta(meta_for("/game/b")).substr(0, 20),
        write_meta(meta_for("/game/b")) + "x", R"({"path":1,"content_type":"t","stored_ms":0,"max_age":0,"swr":0,"immutable":false,"cache_control":""})"};
    // Each bad text gets a body beside it, so only the Meta can be the reason that get finds
    // nothing. Among them are a valid Meta cut after 20 characters, one with a stray character at
    // its end, and one whose path is a number.
    for (size_t i = 0; i < bad_metas.size(); ++i) {
        write_text(root / ("bad" + std::to_string(i) + ".json"), bad_metas[i]);
        write_text(root / ("bad" + std::to_string(i) + ".bin"), "body");
    }
    // A body cut short by another program reads as the bytes it holds: the store never leaves
    // one, and the Meta has no length to check it against.
    write_text(root / "short.json", write_meta(meta_for("/game/d")));
    write_text(root / "short.bin", "");
    // A folder where a file should be.
    std::filesystem::create_directory(root / "dir-meta.json");
    // The other half of the pair is in order, so the folder alone decides the outcome.
    write_text(root / "dir-meta.bin", "body");
    write_text(root / "dir-body.json", write_meta(meta_for("/game/c")));
    std::filesystem::create_directory(root / "dir-body.bin");

    EXPECT_FALSE(cache->get("no-body"));
    EXPECT_TRUE(cache->get_meta("no-body"));
    EXPECT_FALSE(cache->get("no-meta"));
    for (size_t i = 0; i < bad_metas.size(); ++i) {
        EXPECT_FALSE(cache->get("bad" + std::to_string(i))) << bad_metas[i];
        EXPECT_FALSE(cache->get_meta("bad" + std::to_string(i))) << bad_metas[i];
    }
    EXPECT_FALSE(cache->get("dir-meta"));
    EXPECT_FALSE(cache->get("dir-body"));
    // An empty body is still a body: get gives an entry with no bytes, not an absent one.
    EXPECT_EQ(cache->get("short")->body, "");

    // These three have a valid Meta. The orphan body, the folder named like a Meta and the bad
    // texts are not listed.
    EXPECT_EQ(listed_keys(*cache), (std::vector<std::string>{"dir-body", "no-body", "short"}));
    // A missing body, an empty one and a folder in its place all count as 0 bytes, so usage()
    // gives 3 files and 0 bytes.
    for (const auto& row : cache->list())
        EXPECT_EQ(row.size, 0u) << row.key;
    EXPECT_EQ(cache->usage().files, 3u);
    EXPECT_EQ(cache->usage().bytes, 0u);
}

TEST(ResponseCache, APutThatCannotWriteTheBodyLeavesTheOldEntryAndNoTemporaryFile)
{
    TempFolder folder;
    auto cache = open_response_cache(folder.path());
    auto old_meta = meta_for("/game/a", 1000, "\"old\"");
    cache->put("k", old_meta, "old body");
    {
        // The limit is 65,536 bytes and the body has 1,048,576, so its write fails part of the way
        // through, while a Meta would still fit. The limit holds for the whole process, so the
        // block ends it before the checks.
        FileSizeLimit full_disk(64 * 1024);
        cache->put("k", meta_for("/game/a", 2000, "\"new\""), std::string(1 << 20, 'n'));
    }
    auto entry = cache->get("k");
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->meta, old_meta);
    EXPECT_EQ(entry->body, "old body");
    // A temporary file left by the failed write would show up here as a third name.
    EXPECT_EQ(names_in(cache->root()), (std::vector<std::string>{"k.bin", "k.json"}));
}

TEST(ResponseCache, AFolderWhereAFileShouldBeNeverPairsABodyWithTheWrongMeta)
{
    TempFolder folder;
    auto cache = open_response_cache(folder.path());
    auto root = cache->root();
    // The body's name is taken by a folder: nothing is renamed, the old Meta stays alone.
    auto old_meta = meta_for("/game/a", 1000, "\"old\"");
    write_text(root / "body.json", write_meta(old_meta));
    std::filesystem::create_directory(root / "body.bin");
    cache->put("body", meta_for("/game/a", 2000, "\"new\""), "new body");
    // The body cannot be read, yet the Meta must still be the old one: had the new one gone in, it
    // would describe a body that was never stored.
    EXPECT_FALSE(cache->get("body"));
    EXPECT_EQ(cache->get_meta("body"), old_meta);

    // The Meta's name is taken by a folder: the new body goes in, but the entry stays absent.
    std::filesystem::create_directory(root / "meta.json");
    // The body is renamed first and the Meta last, so a failure at the second rename leaves a body
    // without a Meta, which counts as no entry.
    cache->put("meta", meta_for("/game/b"), "new body");
    EXPECT_FALSE(cache->get("meta"));
    // The key "body" is listed although get finds nothing for it, because list goes by the Meta.
    EXPECT_EQ(listed_keys(*cache), std::vector<std::string>{"body"});
    for (const auto& name : names_in(root))
        EXPECT_FALSE(name.ends_with(".tmp")) << name;
}

TEST(ResponseCache, AStoreWhoseFolderCannotBeMadeKeepsNothingAndNeverFails)
{
    TempFolder folder;
    write_text(folder.path() / "plain-file", "x");
    // No folder can be made below a plain file, whatever rights the user has, so this fails the
    // same way on every machine.
    auto cache = open_response_cache(folder.path() / "plain-file" / "cache");
    cache->put("k", meta_for("/game/a"), "body");
    cache->put_meta("k", meta_for("/game/a"), meta_for("/game/a", 5));
    cache->delete_entry("k");
    EXPECT_FALSE(cache->get("k"));
    EXPECT_TRUE(cache->list().empty());
    EXPECT_EQ(cache->remove_older_versions(), 0u);
}

// Each key gets the files that a write would leave if it were cut at one point, and a single
// opening then repairs them all. A whole temporary Meta with no temporary body beside it is put in
// place. If a temporary body is still there, the renames had not begun, so the temporary files are
// dropped and the old entry stays.
TEST(ResponseCache, OpeningFinishesACommittedWriteAndDropsAnUncommittedOne)
{
    TempFolder folder;
    auto root = folder.path() / "files";
    // The folder is made by hand because the leftovers must be there before the store opens; the
    // repair happens on opening.
    std::filesystem::create_directories(root);
    auto old_meta = meta_for("/game/a", 1000, "\"old\"");
    auto new_meta = meta_for("/game/a", 2000, "\"new\"");
    auto put_old = [&](const std::string& key) {
        write_text(root / (key + ".json"), write_meta(old_meta));
        write_text(root / (key + ".bin"), "old body");
    };
    // Both files of a key get the same token, as the two halves of one write. The file notes.tmp
    // has no such name and must survive the opening.
    auto temporary = [&](const std::string& key, std::string_view extension) {
        return temporary_path(root / (key + std::string(extension)), "0011223344556677");
    };
    // Cut between the two renames: the new body is in place, its Meta still beside it.
    put_old("committed");
    write_text(root / "committed.bin", "new body");
    write_text(temporary("committed", ".json"), write_meta(new_meta));
    // Cut before the commit: both temporary files stand, the old entry is whole.
    put_old("staged");
    write_text(temporary("staged", ".bin"), "new body");
    write_text(temporary("staged", ".json"), write_meta(new_meta));
    // Cut while the Meta's temporary file was written, or while a failed write was cleared.
    put_old("body-only");
    write_text(temporary("body-only", ".bin"), "new b");
    // A Meta written alone after a 304, cut short.
    put_old("short-meta");
    write_text(temporary("short-meta", ".json"), write_meta(new_meta).substr(0, 30));
    // A Meta written alone after a 304, whole.
    put_old("whole-meta");
    write_text(temporary("whole-meta", ".json"), write_meta(new_meta));
    // Someone else's file.
    write_text(root / "notes.tmp", "mine");

    auto cache = open_response_cache(folder.path());
    // A failed ASSERT leaves only this lambda, so the other keys are still checked.
    auto expect_entry = [&](const std::string& key, const Meta& meta, const std::string& body) {
        auto entry = cache->get(key);
        ASSERT_TRUE(entry) << key;
        EXPECT_EQ(entry->meta, meta) << key;
        EXPECT_EQ(entry->body, body) << key;
    };
    expect_entry("committed", new_meta, "new body");
    expect_entry("staged", old_meta, "old body");
    expect_entry("body-only", old_meta, "old body");
    expect_entry("short-meta", old_meta, "old body");
    // Here only the Meta was replaced: the new one now stands with the body that was already
    // stored.
    expect_entry("whole-meta", new_meta, "old body");
    for (const auto& name : names_in(root))
        EXPECT_TRUE(!name.ends_with(".tmp") || name == "notes.tmp") << name;
}

// The second argument of put_meta is the Meta that the caller read earlier. The new one is written
// only if the stored Meta still equals it, so a slow answer cannot overwrite a newer entry.
TEST(ResponseCache, PutMetaReplacesOnlyTheMetaItWasReadWith)
{
    TempFolder folder;
    auto cache = open_response_cache(folder.path());
    auto first = meta_for("/game/a", 1000, "\"a\"");
    cache->put("k", first, "body a");
    auto confirmed = meta_for("/game/a", 5000, "\"a\"");
    cache->put_meta("k", first, confirmed);
    EXPECT_EQ(cache->get("k")->meta, confirmed);

    // Another writer stored a new body meanwhile: a late 304 for the old one changes nothing.
    auto second = meta_for("/game/a", 6000, "\"b\"");
    cache->put("k", second, "body b");
    // The caller still holds confirmed, but second is stored by now. Without the comparison, the
    // etag "a" would end up beside "body b".
    cache->put_meta("k", confirmed, meta_for("/game/a", 7000, "\"a\""));
    EXPECT_EQ(cache->get("k")->meta, second);
    EXPECT_EQ(cache->get("k")->body, "body b");

    // Nor does it bring back an entry deleted meanwhile.
    cache->delete_entry("k");
    // The expected Meta is the last one stored, but with the entry gone there is nothing it could
    // equal, so no Meta is written.
    cache->put_meta("k", second, meta_for("/game/a", 8000, "\"b\""));
    EXPECT_FALSE(cache->get_meta("k"));
}

TEST(ResponseCache, KeepsOnlyTheNewestStoredVersionOfEachArtFamily)
{
    struct Row {
        std::string key;
        std::string path;
        uint64_t stored_ms;
    };
    TempFolder folder;
    auto cache = open_response_cache(folder.path());
    // The first two paths differ only in their twelve hex digits, so they are versions of one file
    // and the one stored at 1000 goes. The others stay: one has no second version, one has no
    // digits in its name, and one is not under /art/.
    std::vector<Row> rows{
        {"old-pack", "/art/pack.0123456789ab.bin", 1000},
        {"new-pack", "/art/pack.fedcba987654.bin", 2000},
        {"other", "/art/other.0123456789ab.bin", 500},
        {"plain", "/art/plain.bin", 1},
        {"game", "/game/pack.0123456789ab.bin", 1},
    };
    for (const auto& row : rows)
        cache->put(row.key, meta_for(row.path, row.stored_ms), "x");
    EXPECT_EQ(cache->remove_older_versions(), 1u);
    EXPECT_EQ(listed_keys(*cache), (std::vector<std::string>{"game", "new-pack", "other", "plain"}));
    // A second run finds one version per family and removes nothing.
    EXPECT_EQ(cache->remove_older_versions(), 0u);

    // On equal times the version listed first stays.
    cache->put("twin-a", meta_for("/art/twin.0123456789ab.ogg", 1000), "x");
    cache->put("twin-b", meta_for("/art/twin.fedcba987654.ogg", 1000), "x");
    // Noted before the removal, because the test cannot know which twin the store lists first.
    std::string first_listed;
    for (const auto& row : cache->list()) {
        if (row.key.starts_with("twin-")) {
            first_listed = row.key;
            break;
        }
    }
    EXPECT_EQ(cache->remove_older_versions(), 1u);
    EXPECT_TRUE(cache->get(first_listed));
}

TEST(ResponseCache, DeletesWhereThePredicateAcceptsTheStoredPath)
{
    TempFolder folder;
    auto cache = open_response_cache(folder.path());
    cache->put("a", meta_for("/art/a.png"), "x");
    cache->put("b", meta_for("/art/b.png"), "x");
    cache->put("c", meta_for("/game/c.dat"), "x");
    // The predicate sees the path from the Meta, not the key, and the result is the number of
    // entries deleted.
    EXPECT_EQ(cache->delete_where([](std::string_view path) { return path.starts_with("/art/"); }), 2u);
    EXPECT_EQ(listed_keys(*cache), std::vector<std::string>{"c"});
}

TEST(ResponseCache, CountsAnswersPerSourceFromZero)
{
    ResponseCache cache("/nonexistent");
    // The names come in alphabetical order, as nlohmann::json sorts the keys of an object, so the
    // whole text can be compared.
    EXPECT_EQ(cache.source_stats().dump(),
        R"({"disk":{"bytes":0,"files":0},"network":{"bytes":0,"files":0},"revalidated":{"bytes":0,"files":0},"stale":{"bytes":0,"files":0}})");
    cache.count_answer(CacheSource::Revalidated, 10);
    cache.count_answer(CacheSource::Revalidated, 5);
    // Two answers of 10 and 5 bytes add up to 2 files and 15 bytes.
    EXPECT_EQ(cache.source_stats()["revalidated"], files_bytes_json(2, 15));
    // The arguments are files and then bytes; the text has them the other way round because of the
    // sorted keys.
    EXPECT_EQ(files_bytes_json(3, 4).dump(), R"({"bytes":4,"files":3})");
}

TEST(ResponseCache, GivesOneLockPerKeyAndOneRefreshPerKeyAtATime)
{
    ResponseCache cache("/nonexistent");
    EXPECT_EQ(cache.lock_for("a"), cache.lock_for("a"));
    EXPECT_NE(cache.lock_for("a"), cache.lock_for("b"));
    EXPECT_TRUE(cache.begin_revalidation("a"));
    // The key stays claimed until end_revalidation, so a caller that gets true must end it, or no
    // later refresh of that key can begin. Other keys are not held up.
    EXPECT_FALSE(cache.begin_revalidation("a"));
    EXPECT_TRUE(cache.begin_revalidation("b"));
    cache.end_revalidation("a");
    EXPECT_TRUE(cache.begin_revalidation("a"));
}

TEST(ResponseCache, OffersAnyStoredBodyOfItsOriginToTheArtStore)
{
    TempFolder folder;
    auto cache = open_response_cache(folder.path());
    auto key = cache_key("https://play.example", "/art/a.png");
    // Stored at time 0 with a max_age of 0, the entry is stale by any clock; cached_body hands it
    // out all the same.
    auto old = meta_for("/art/a.png", 0);
    old.max_age = 0;
    cache->put(key, old, "png bytes");
    EXPECT_EQ(cache->cached_body("https://play.example", "/art/a.png"), "png bytes");
    // The origin is part of the key, so the same path on another server finds nothing.
    EXPECT_FALSE(cache->cached_body("https://other.example", "/art/a.png"));
    EXPECT_FALSE(cache->cached_body("https://play.example", "/art/b.png"));
}

TEST(ResponseCache, UsageIsCountedOnceThenKeptAsEntriesComeAndGo)
{
    TempFolder folder;
    auto cache = open_response_cache(folder.path());
    cache->put("a", meta_for("/game/a"), "aaaa");
    // Planted behind the store's back before the first usage(), so the count has to come from the
    // files: 4 bytes of a and 2 of b make 6.
    write_text(cache->root() / "b.json", write_meta(meta_for("/game/b")));
    write_text(cache->root() / "b.bin", "bb");
    auto first = cache->usage();
    EXPECT_EQ(first.files, 2u);
    EXPECT_EQ(first.bytes, 6u);

    // From 2 files and 6 bytes: c adds a file and 6 bytes, a shrinks from 4 bytes to 1, and b
    // takes its file and 2 bytes away, which leaves 2 files and 7 bytes. Deleting an unknown key
    // must not lower the count.
    cache->put("c", meta_for("/game/c"), "cccccc");
    cache->put("a", meta_for("/game/a"), "a");
    cache->delete_entry("b");
    cache->delete_entry("never there");
    auto kept = cache->usage();
    EXPECT_EQ(kept.files, 2u);
    EXPECT_EQ(kept.bytes, 7u);
    // Adds up the rows of list() as a second count, to show that the kept numbers have not
    // drifted.
    uint64_t listed_bytes = 0;
    for (const auto& row : cache->list())
        listed_bytes += row.size;
    EXPECT_EQ(cache->list().size(), kept.files);
    EXPECT_EQ(listed_bytes, kept.bytes);

    // Once counted, the files are not read again: spoiling them behind the store's back
    // changes nothing.
    write_text(cache->root() / "c.json", "not a meta");
    EXPECT_EQ(cache->usage().files, 2u);
}

TEST(ResponseCache, APartOfABodyIsReadForARangeAndTheWholeOtherwise)
{
    TempFolder folder;
    auto cache = open_response_cache(folder.path());
    cache->put("k", meta_for("/game/k"), "0123456789");
    struct Case {
        std::optional<std::string_view> range;
        RangeOutcome::Kind kind;
        std::string body;
    };
    // The body has 10 bytes, at positions 0 to 9. Both ends of a range are included, so 2-4 gives
    // "234", and -3 means the last three bytes. A start at 10 lies just past the end and cannot be
    // met. A request for two ranges is ignored and gets the whole body.
    const Case cases[] = {
        {std::nullopt, RangeOutcome::Kind::Ignore, "0123456789"},
        {"bytes=2-4", RangeOutcome::Kind::Range, "234"},
        {"bytes=-3", RangeOutcome::Kind::Range, "789"},
        {"bytes=10-", RangeOutcome::Kind::Unsatisfiable, ""},
        {"bytes=1-2,4-5", RangeOutcome::Kind::Ignore, "0123456789"},
    };
    for (const auto& c : cases) {
        auto entry = cache->get_part("k", c.range);
        ASSERT_TRUE(entry) << c.range.value_or("(none)");
        EXPECT_EQ(entry->body, c.body) << c.range.value_or("(none)");
        // The part is set even if no range was asked for, and its length is that of the whole
        // body, not of the bytes returned.
        ASSERT_TRUE(entry->part);
        EXPECT_EQ(entry->part->range.kind, c.kind) << c.range.value_or("(none)");
        EXPECT_EQ(entry->part->length, 10u);
    }
    EXPECT_FALSE(cache->get_part("absent", "bytes=0-1"));
}
