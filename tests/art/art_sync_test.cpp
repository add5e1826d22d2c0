/*
 * Runs complete index refreshes against a local fake server and real temporary folders. Most tests
 * seed an earlier run, open a store on the server's origin and call sync_art_index, whose result
 * is also kept in the store's state. An accepted index replaces the live one and the stored file,
 * unneeded blobs are removed, and missing ones are fetched if the second argument is true; a
 * refused index changes only the state. Fetching goes on in the background after the call returns,
 * so tests wait with prefetch_finished before they look at its counters or files.
 */
#include "art/art_sync.h"

#include "art/art_serving.h"
#include "base/sha256.h"
#include "base/whole_file.h"
#include "net/live_request.h"
#include "tests/art/art_fixture.h"

#include <gtest/gtest.h>

#include <thread>

using namespace cv;
using cv::test::ArtFile;
using cv::test::ArtPack;
using cv::test::FakeLiveServer;
using cv::test::ArtFolders;
using cv::test::write_file;
namespace fs = std::filesystem;

namespace {

// Polls every 5 ms and gives up after 20 seconds, so a stuck fetch fails the test instead of
// hanging it. It relies on sync_art_index setting the pending count before it returns: with both
// counters still at 0 it would report success at once. Failed fetches must count as done as well,
// or the wait would run into the deadline.
bool prefetch_finished(const ArtBlobStore& store)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (store.prefetch_done.load() < store.prefetch_pending.load()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// The two lists overlap in one file, so going from the first to the second has one blob to drop,
// one to keep and one to fetch.
const std::vector<ArtFile> earlier_files = {{"/art/old.png", "old picture"}, {"/art/same.png", "same picture"}};
const std::vector<ArtFile> new_files = {{"/art/same.png", "same picture"}, {"/art/new.png", "new picture"}};

} // namespace

// Tidying keeps a blob if either the new live index or the installed index names it. Everything
// else in this blobs folder goes, including files whose names only resemble a hash.
TEST(ArtSync, ALiveRefreshKeepsTheBodySwapsTheIndexAndRemovesWhatNoIndexNames)
{
    ArtPack pack;
    pack.publish(new_files, "pack-2");
    // The server is declared after the pack, so it is destroyed first and no route can still be
    // using the pack when that goes away.
    FakeLiveServer live(pack.routes());
    ArtFolders setup;
    setup.earlier_run(earlier_files);
    setup.install({{"/art/bundled.png", "bundled picture"}});
    // A bundled blob kept in the user folder too, and strays of every kind.
    write_file(setup.user / "blobs" / sha256_hex("bundled picture"), "bundled picture");
    auto upper = sha256_hex("upper");
    for (auto& c : upper)
        c = static_cast<char>(std::toupper(c));
    write_file(setup.user / "blobs" / upper, "upper");
    // The hash in this name belongs to the new index, but the suffix makes the whole name no blob
    // name, so it is removed like the others.
    write_file(setup.user / "blobs" / (sha256_hex("new picture") + ".png"), "new picture");
    write_file(setup.user / "blobs" / (sha256_hex("half") + ".tmp12345"), "half");
    auto store = setup.open(live.origin(), true);

    EXPECT_EQ(sync_art_index(store, false), IndexState::Live);
    EXPECT_EQ(store->state.load(), IndexState::Live);
    EXPECT_TRUE(store->settled);
    // The body is stored byte for byte as it was served, not written out again from the parsed
    // index.
    EXPECT_EQ(read_whole_file(setup.user / "index.json", live_body_limit), pack.index_body());
    EXPECT_EQ(live_index(*store)->id, "pack-2");
    EXPECT_EQ(live_index(*store)->blobs.count("/art/old.png"), 0u);
    // pack-2 does not name the bundled picture; it stays because the installed index does. The new
    // picture is absent because this refresh ran without a prefetch.
    EXPECT_EQ(setup.user_blob_names(), (std::set<std::string>{sha256_hex("same picture"), sha256_hex("bundled picture")}));
    EXPECT_EQ(store->prefetch_pending.load(), 0u);
    EXPECT_EQ(pack.requests("/art/new.png"), 0u);
}

TEST(ArtSync, RefusedIndexesChangeNothingButTheState)
{
    auto entry = [](const std::string& path, const std::string& hash) {
        return R"({"path":")" + path + R"(","sha256":")" + hash + R"(","bytes":1})";
    };
    auto good_hash = sha256_hex("x");
    auto upper_hash = good_hash;
    // Fixed letters are used because upper-casing a hash changes nothing where its characters are
    // digits; this way it surely holds upper-case ones.
    upper_hash[0] = 'A';
    upper_hash[1] = 'B';
    struct Case {
        const char* what;
        std::optional<std::string> body;
        int status;
        IndexState state;
    };
    // An answer that cannot be used as an index ends in NoIndex, and so does a 404. A 500 says
    // nothing about the index and ends in Offline, just as an unreachable server does.
    const Case cases[] = {
        {"not JSON", "<html>busy</html>", 200, IndexState::NoIndex},
        {"version 2", R"({"version":2,"id":"v2","entries":[)" + entry("/art/x.png", good_hash) + "]}", 200, IndexState::NoIndex},
        {"duplicate keys", R"({"version":1,"id":"a","id":"b","entries":[]})", 200, IndexState::NoIndex},
        {"upper-case hash", R"({"version":1,"id":"u","entries":[)" + entry("/art/x.png", upper_hash) + "]}", 200, IndexState::NoIndex},
        {"path outside /art/", R"({"version":1,"id":"o","entries":[)" + entry("/etc/passwd", good_hash) + "]}", 200, IndexState::NoIndex},
        {"path climbing out", R"({"version":1,"id":"o","entries":[)" + entry("/art/../../x", good_hash) + "]}", 200, IndexState::NoIndex},
        {"no index", std::nullopt, 404, IndexState::NoIndex},
        {"server error", "oops", 500, IndexState::Offline},
    };
    for (const auto& c : cases) {
        FakeLiveServer live([&](httplib::Server& server, FakeLiveServer&) {
            server.Get("/art/index.json", [&](const httplib::Request&, httplib::Response& response) {
                response.status = c.status;
                if (c.body)
                    response.set_content(*c.body, "application/json");
            });
        });
        ArtFolders setup;
        setup.earlier_run(earlier_files);
        // An accepted refresh would remove this stray, so finding it afterwards shows that the
        // tidying did not run at all.
        write_file(setup.user / "blobs" / "stray.tmp1", "stray");
        auto before = setup.user_blob_names();
        auto store = setup.open(live.origin());

        EXPECT_EQ(sync_art_index(store, true), c.state) << c.what;
        EXPECT_EQ(store->state.load(), c.state) << c.what;
        EXPECT_TRUE(store->settled) << c.what;
        EXPECT_EQ(live_index(*store)->id, "earlier") << c.what;
        // The stored file must match too, not just the index in memory, because the next start
        // loads the live index from it.
        EXPECT_EQ(read_whole_file(setup.user / "index.json", live_body_limit), test::index_json(earlier_files, "earlier")) << c.what;
        EXPECT_EQ(setup.user_blob_names(), before) << c.what;
    }
}

TEST(ArtSync, AnUnreachableServerIsOffline)
{
    ArtFolders setup;
    setup.earlier_run(earlier_files);
    auto store = setup.open(test::unreachable_origin());
    EXPECT_EQ(sync_art_index(store, true), IndexState::Offline);
    EXPECT_EQ(live_index(*store)->id, "earlier");
}

TEST(ArtSync, HugeIndexesLeaveThePreviousIndexInForce)
{
    // Entries can also be written as arrays in place of objects. This one is 83 bytes long, or 84
    // with its comma, which gives the sizes of the bodies below.
    auto entry = R"(["/art/a.png",")" + sha256_hex("a") + R"(",1])";
    auto index_of = [&](size_t count) {
        std::string body = R"([1,"huge",[)";
        body.reserve(count * (entry.size() + 1) + 32);
        for (size_t i = 0; i < count; ++i) {
            if (i > 0)
                body.push_back(',');
            body += entry;
        }
        return body + "]]";
    };
    struct Case {
        const char* what;
        size_t entries;
        IndexState state;
    };
    // The limits are told apart by their states. The first body has one entry too many but must
    // still fit the size cap, so it is received and then refused. In the second the entries alone
    // exceed the cap, as 83 times (cap / 83 + 1) is more than the cap, so the download itself
    // fails.
    const Case cases[] = {
        {"over a million entries", max_index_entries + 1, IndexState::NoIndex},
        {"over the link's size cap", live_body_limit / entry.size() + 1, IndexState::Offline},
    };
    for (const auto& c : cases) {
        // The handler refers to this string without copying it, so it has to be declared before
        // the server and outlive it.
        auto body = index_of(c.entries);
        FakeLiveServer live([&](httplib::Server& server, FakeLiveServer&) {
            server.Get("/art/index.json", [&](const httplib::Request&, httplib::Response& response) {
                response.set_content(body, "application/json");
            });
        });
        ArtFolders setup;
        setup.earlier_run(earlier_files);
        auto store = setup.open(live.origin());
        EXPECT_EQ(sync_art_index(store, true), c.state) << c.what;
        EXPECT_EQ(live_index(*store)->id, "earlier") << c.what;
        EXPECT_EQ(read_whole_file(setup.user / "index.json", live_body_limit), test::index_json(earlier_files, "earlier")) << c.what;
    }
}

// Seven files lead to four fetches. The door mp3 is left out because an ogg exists under the same
// name once the hex part is ignored, the two "shared" files are one blob, and "same picture" is
// already stored. The bell and the theme have no ogg, so their mp3 files are fetched.
TEST(ArtSync, PrefetchFetchesEachMissingBlobOnceAndSkipsMp3Twins)
{
    const std::vector<ArtFile> files = {
        {"/art/sfx/door.0a1b2c3d4e5f.ogg", "door ogg"},
        {"/art/sfx/door.f5e4d3c2b1a0.mp3", "door mp3"},
        {"/art/sfx/bell.a1a1a1a1a1a1.mp3", "bell mp3"},
        {"/art/music/theme.mp3", "theme mp3"},
        {"/art/one.png", "shared"},
        {"/art/two.png", "shared"},
        {"/art/same.png", "same picture"},
    };
    ArtPack pack;
    pack.publish(files, "pack-3");
    FakeLiveServer live(pack.routes());
    ArtFolders setup;
    setup.earlier_run(earlier_files);
    auto store = setup.open(live.origin());

    EXPECT_EQ(sync_art_index(store, true), IndexState::Live);
    ASSERT_TRUE(prefetch_finished(*store));
    EXPECT_EQ(store->prefetch_pending.load(), 4u);
    EXPECT_EQ(store->prefetch_done.load(), 4u);
    // The four bodies are 8, 8, 9 and 6 bytes long, 31 in total; the shared blob counts once.
    uint64_t fetched_bytes = std::string("door oggbell mp3theme mp3shared").size();
    EXPECT_EQ(store->prefetch_bytes.load(), fetched_bytes);
    EXPECT_EQ(pack.requests("/art/sfx/door.0a1b2c3d4e5f.ogg"), 1u);
    EXPECT_EQ(pack.requests("/art/sfx/door.f5e4d3c2b1a0.mp3"), 0u);
    EXPECT_EQ(pack.requests("/art/sfx/bell.a1a1a1a1a1a1.mp3"), 1u);
    EXPECT_EQ(pack.requests("/art/music/theme.mp3"), 1u);
    EXPECT_EQ(pack.requests("/art/one.png") + pack.requests("/art/two.png"), 1u);
    // Of several paths to one blob, the first in the index is the one requested.
    EXPECT_EQ(pack.requests("/art/one.png"), 1u);
    EXPECT_EQ(pack.requests("/art/same.png"), 0u);
    for (const auto* bytes : {"door ogg", "bell mp3", "theme mp3", "shared", "same picture"})
        EXPECT_TRUE(setup.stored(bytes)) << bytes;

    // Nothing left to fetch: no thread, and the counters describe the last list.
    EXPECT_EQ(sync_art_index(store, true), IndexState::Live);
    EXPECT_EQ(store->prefetch_pending.load(), 4u);
    EXPECT_EQ(pack.requests("/art/sfx/door.0a1b2c3d4e5f.ogg"), 1u);
}

TEST(ArtSync, PrefetchDropsFailuresAndCountsThemDone)
{
    ArtPack pack;
    pack.publish({{"/art/a.png", "a"}, {"/art/b.png", "b"}, {"/art/c.png", "c"}}, "pack-4");
    // The index was already published with the hash of "a", so the changed body arrives normally
    // and fails only when it is checked against that hash.
    pack.set_file_body("/art/a.png", "tampered");
    pack.remove_file("/art/b.png");
    FakeLiveServer live(pack.routes());
    ArtFolders setup;
    auto store = setup.open(live.origin());
    EXPECT_EQ(sync_art_index(store, true), IndexState::Live);
    ASSERT_TRUE(prefetch_finished(*store));
    EXPECT_EQ(store->prefetch_done.load(), 3u);
    // Only the one byte of "c" counts; the 8 bytes received for the tampered file are not added.
    EXPECT_EQ(store->prefetch_bytes.load(), 1u);
    EXPECT_EQ(setup.user_blob_names(), (std::set<std::string>{sha256_hex("c")}));
}

TEST(ArtSync, WithThePrefetchOffARefreshStillSwapsAndTidies)
{
    ArtPack pack;
    pack.publish(new_files, "pack-2");
    FakeLiveServer live(pack.routes());
    ArtFolders setup;
    setup.earlier_run(earlier_files);
    auto store = setup.open(live.origin());
    // These values match no list in this test, so finding 7 and 5 again shows that the counters
    // were not touched.
    store->prefetch_pending.store(7);
    store->prefetch_done.store(5);

    EXPECT_EQ(sync_art_index(store, false), IndexState::Live);
    // prefetch_finished is no use here, as 5 of 7 would never complete. The pause gives a wrongly
    // started fetch time to show up in the request count.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(live_index(*store)->id, "pack-2");
    EXPECT_EQ(setup.user_blob_names(), (std::set<std::string>{sha256_hex("same picture")}));
    EXPECT_EQ(store->prefetch_pending.load(), 7u);
    EXPECT_EQ(store->prefetch_done.load(), 5u);
    EXPECT_EQ(pack.requests("/art/new.png"), 0u);
}

TEST(ArtSync, PrefetchListCountsABlobInEitherRootAsPresent)
{
    ArtFolders setup;
    setup.earlier_run({});
    setup.install({{"/art/bundled.png", "bundled"}});
    // The content does not match the name, yet the list treats the blob as present, because it
    // looks for existence and does not hash. Such a blob is found out only when it is read.
    write_file(setup.user / "blobs" / sha256_hex("damaged"), "not what the name says");
    auto store = setup.open(test::unreachable_origin(), true);
    std::vector<Entry> entries = {
        {"/art/bundled.png", sha256_hex("bundled"), 7},
        {"/art/damaged.png", sha256_hex("damaged"), 7},
        {"/art/missing.png", sha256_hex("missing"), 7},
        {"/art/missing-again.png", sha256_hex("missing"), 7},
    };
    auto list = prefetch_list(entries, {}, *store);
    // Two of the four entries are present, and the other two share one hash, so a single entry
    // remains, with the path that came first.
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].path, "/art/missing.png");
}

TEST(ArtSync, ARefreshNeverEmptiesTheFolderALinkPointsTo)
{
    ArtPack pack;
    pack.publish(new_files, "pack-2");
    FakeLiveServer live(pack.routes());
    for (bool folder_is_link : {true, false}) {
        SCOPED_TRACE(folder_is_link ? "blobs is a link" : "a blob is a link");
        ArtFolders setup;
        auto outside = setup.temp.path() / "outside";
        write_file(outside / "precious", "keep me");
        write_file(outside / sha256_hex("new picture"), "new picture");
        // The last argument has to leave "blobs" unmade, since creating the directory link throws
        // if something already has that name.
        setup.earlier_run(earlier_files, "earlier", false);
        if (folder_is_link) {
            fs::create_directory_symlink(outside, setup.user / "blobs");
        } else {
            fs::create_directories(setup.user / "blobs");
            fs::create_symlink(outside / "precious", setup.user / "blobs" / "precious");
            fs::create_symlink(outside / sha256_hex("new picture"), setup.user / "blobs" / sha256_hex("new picture"));
        }
        auto store = setup.open(live.origin());

        EXPECT_EQ(sync_art_index(store, true), IndexState::Live);
        ASSERT_TRUE(prefetch_finished(*store));
        EXPECT_EQ(read_whole_file(outside / "precious", live_body_limit), "keep me");
        EXPECT_EQ(read_whole_file(outside / sha256_hex("new picture"), live_body_limit), "new picture");
        // No "same picture" was stored beforehand, so the prefetch downloads it; with a linked
        // folder it must not be written through the link.
        EXPECT_FALSE(fs::exists(outside / sha256_hex("same picture")));
        if (!folder_is_link) {
            // Tidying removes ordinary strays but leaves a link in place, even one whose name is
            // no blob name.
            EXPECT_TRUE(fs::is_symlink(setup.user / "blobs" / "precious"));
            EXPECT_TRUE(setup.stored("same picture"));
        }
    }
}
