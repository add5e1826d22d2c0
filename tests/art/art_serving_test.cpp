/*
 * Runs art requests against a store opened inside the test, with a fake live server or an
 * unreachable origin behind it. Most tests start with an index that lists files not yet on disk,
 * then choose what the server, the disk, the installed root or a blob source can offer, and check
 * which of them answers. An answer is a blob, a failure with a status, or "not handled". No
 * refresh is run here: where a test needs one, it sets the index state and then calls
 * mark_settled, in that order.
 */
#include "art/art_serving.h"

#include "base/sha256.h"
#include "base/whole_file.h"
#include "net/live_request.h"
#include "tests/art/art_fixture.h"

#include <gtest/gtest.h>

#include <future>

using namespace cv;
using cv::test::ArtPack;
using cv::test::FakeLiveServer;
using cv::test::ArtFolders;
using cv::test::write_file;
namespace fs = std::filesystem;

namespace {

// The door has a hashed name and the theme a plain one; only requests for the plain one depend on
// the refresh and a live index.
const std::string door_path = "/art/sfx/door.0a1b2c3d4e5f.ogg";
const std::string door = "door sound";
const std::string theme_path = "/art/music/theme.ogg";
const std::string theme = "theme music";

// Hands back whatever the test put in for a path, whether or not it matches the index, so the
// check has to happen in the store.
class MapBlobSource final : public BlobSource {
public:
    std::map<std::string, std::string> bodies;
    std::optional<std::string> cached_bytes(std::string_view path) override
    {
        // The map compares std::string keys only, so the view has to be turned into a string for
        // the lookup.
        auto found = bodies.find(std::string(path));
        if (found == bodies.end())
            return std::nullopt;
        return found->second;
    }
};

// A store whose index from an earlier run lists the files, none of them on disk yet.
std::shared_ptr<ArtBlobStore> open_listing(const ArtFolders& folders, const std::string& origin,
    const std::vector<test::ArtFile>& files, bool with_installed = false, std::shared_ptr<BlobSource> source = nullptr)
{
    folders.earlier_run(files, "live", false);
    return folders.open(origin, with_installed, std::move(source));
}

// Two requests for the path, the second made while the first's download is held at the
// server; the second must wait for the blob's lock, not reach the server. `release` lets
// the held downloads go.
std::pair<ArtAnswer, ArtAnswer> two_requests_while_held(ArtBlobStore& store, FakeLiveServer& live, const std::string& path,
    const std::function<void()>& release)
{
    // std::launch::async gives the request its own thread at once. A deferred call would not start
    // before get(), and the wait below would run out.
    auto first = std::async(std::launch::async, [&] { return serve_art_request(store, path); });
    EXPECT_TRUE(live.wait_for_held(1, std::chrono::seconds(5)));
    auto second = std::async(std::launch::async, [&] { return serve_art_request(store, path); });
    EXPECT_FALSE(live.wait_for_held(2, std::chrono::milliseconds(300)));
    // Has to come before the get() calls, which would otherwise wait for a download nobody lets
    // go.
    release();
    return {first.get(), second.get()};
}

// The pointer leads into the answer, so the answer must be a named object that lives as long as
// the pointer is used. It is null for a failure or a path not handled.
const ArtBlob* found(const ArtAnswer& answer)
{
    return std::get_if<ArtBlob>(&answer);
}

} // namespace

TEST(ArtServing, ADownloadIsVerifiedStoredAndThenServedFromDisk)
{
    ArtPack pack;
    pack.publish({{door_path, door}}, "live");
    FakeLiveServer live(pack.routes());
    ArtFolders setup;
    auto store = open_listing(setup, live.origin(), {{door_path, door}});

    auto first = serve_art_request(*store, door_path);
    ASSERT_TRUE(found(first));
    EXPECT_EQ(found(first)->bytes, door);
    EXPECT_EQ(found(first)->source, ArtSource::Network);
    EXPECT_TRUE(setup.stored(door));
    auto second = serve_art_request(*store, door_path);
    ASSERT_TRUE(found(second));
    EXPECT_EQ(found(second)->source, ArtSource::Cache);
    EXPECT_EQ(pack.requests(door_path), 1u);
    // The counters are indexed by the source's enum value; each answer adds to the files and bytes
    // of the source it came from.
    EXPECT_EQ(store->handed_out[static_cast<size_t>(ArtSource::Network)].bytes.load(), door.size());
    EXPECT_EQ(store->handed_out[static_cast<size_t>(ArtSource::Cache)].files.load(), 1u);
}

TEST(ArtServing, FailedDownloadsAnswerTheirStatusAndStoreNothing)
{
    const std::string tampered_path = "/art/tampered.0123456789ab.png";
    const std::string missing_path = "/art/missing.0123456789ab.png";
    const std::string busy_path = "/art/busy.0123456789ab.png";
    ArtPack pack;
    // "missing" is in the store's index but not in the pack, so the server answers 404 for a path
    // the store believes in.
    pack.publish({{tampered_path, "original"}, {busy_path, "busy"}}, "live");
    pack.set_file_body(tampered_path, "tampered on the server");
    FakeLiveServer live([&](httplib::Server& server, FakeLiveServer& fake) {
        // Registered before the pack's routes, whose pattern also matches this path, so the 503
        // wins over the published body.
        server.Get(busy_path, [](const httplib::Request&, httplib::Response& response) { response.status = 503; });
        pack.routes()(server, fake);
    });
    ArtFolders setup;
    auto store = open_listing(setup, live.origin(), {{tampered_path, "original"}, {missing_path, "gone"}, {busy_path, "busy"}});

    struct Case {
        std::string path;
        uint16_t status;
        std::string message;
    };
    // The server's own status is passed on, 404 as well as 503, while bytes that arrive but do not
    // match the index become a 502.
    const Case cases[] = {
        {tampered_path, 502, tampered_path + ": the download does not match the art index"},
        {missing_path, 404, "not found"},
        {busy_path, 503, "not found"},
    };
    for (const auto& c : cases) {
        auto answer = serve_art_request(*store, c.path);
        auto* failure = std::get_if<ArtFailure>(&answer);
        ASSERT_TRUE(failure) << c.path;
        EXPECT_EQ(failure->status, c.status) << c.path;
        EXPECT_EQ(failure->message, c.message) << c.path;
    }
    EXPECT_FALSE(setup.stored("original"));
    EXPECT_FALSE(setup.stored("tampered on the server"));
    // is_empty throws when the folder does not exist, so this also requires that "blobs" was made,
    // and it would notice a leftover temporary file.
    EXPECT_TRUE(fs::is_empty(setup.user / "blobs"));
}

TEST(ArtServing, TransportFailuresAnswer502WithTheLinksText)
{
    ArtFolders setup;
    auto store = open_listing(setup, test::unreachable_origin(), {{door_path, door}});
    auto answer = serve_art_request(*store, door_path);
    auto* failure = std::get_if<ArtFailure>(&answer);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->status, 502);
    // Only checked for being there, since the wording comes from the link and depends on how the
    // connection failed.
    EXPECT_FALSE(failure->message.empty());
}

TEST(ArtServing, ABlobOverTheLinksCapFailsAsTheLinkFails)
{
    const std::string huge_path = "/art/huge.0123456789ab.bin";
    FakeLiveServer live([&](httplib::Server& server, FakeLiveServer&) {
        server.Get(huge_path, [](const httplib::Request&, httplib::Response& response) {
            // One byte over the limit is enough. The transfer itself is refused, so the message is
            // the link's and not the one for a hash mismatch.
            response.set_content(std::string(live_body_limit + 1, 'x'), "application/octet-stream");
        });
    });
    ArtFolders setup;
    auto store = open_listing(setup, live.origin(), {{huge_path, "small"}});
    auto answer = serve_art_request(*store, huge_path);
    auto* failure = std::get_if<ArtFailure>(&answer);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->status, 502);
    EXPECT_EQ(failure->message, "response too large");
    EXPECT_TRUE(fs::is_empty(setup.user / "blobs"));
}

TEST(ArtServing, ABlobLargerThanItsDeclaredSizeIsCheckedByHashOnly)
{
    const std::string big = test::made_bytes("big", 100'000);
    ArtPack pack;
    pack.publish({{door_path, big}}, "live");
    FakeLiveServer live(pack.routes());
    ArtFolders setup;
    // Written by hand because index_json would fill in the real size. Here 10 bytes are declared
    // for a blob of 100,000 whose hash is right, and the blob is still served whole.
    Index index{.version = 1, .id = "live", .entries = {{door_path, sha256_hex(big), 10}}};
    write_file(setup.user / "FORMAT", "cv-art-1");
    write_file(setup.user / "index.json", write_index(index));
    auto store = open_art_store(live.origin(), std::nullopt, setup.user, nullptr);
    auto answer = serve_art_request(*store, door_path);
    ASSERT_TRUE(found(answer));
    EXPECT_EQ(found(answer)->bytes.size(), big.size());
}

TEST(ArtServing, SimultaneousRequestsShareOneDownload)
{
    ArtPack pack;
    pack.publish({{door_path, door}}, "live");
    pack.hold_downloads(true);
    FakeLiveServer live(pack.routes());
    ArtFolders setup;
    auto store = open_listing(setup, live.origin(), {{door_path, door}});

    // One release is enough: the second request finds the blob on disk once the first has stored
    // it, and so reports the cache.
    auto [a, b] = two_requests_while_held(*store, live, door_path, [&] { live.let_go(1); });
    ASSERT_TRUE(found(a));
    ASSERT_TRUE(found(b));
    EXPECT_EQ(found(a)->source, ArtSource::Network);
    EXPECT_EQ(found(b)->source, ArtSource::Cache);
    EXPECT_EQ(pack.requests(door_path), 1u);
}

TEST(ArtServing, AfterAFailedDownloadTheNextWaiterTriesItself)
{
    ArtPack pack;
    pack.publish({{door_path, door}}, "live");
    pack.set_file_body(door_path, "wrong");
    pack.hold_downloads(true);
    FakeLiveServer live(pack.routes());
    ArtFolders setup;
    auto store = open_listing(setup, live.origin(), {{door_path, door}});

    // The held answer already has its copy of "wrong", so changing the body now reaches only the
    // second download. That one is held too, because holding is still on, which is why two are let
    // go.
    auto [a, b] = two_requests_while_held(*store, live, door_path, [&] {
        pack.set_file_body(door_path, door);
        live.let_go(2);
    });
    EXPECT_TRUE(std::holds_alternative<ArtFailure>(a));
    ASSERT_TRUE(found(b));
    EXPECT_EQ(found(b)->source, ArtSource::Network);
    EXPECT_EQ(pack.requests(door_path), 2u);
}

// The door's bytes match the index, so they are stored and no request goes out. The theme's do not
// match, so they are passed over and the theme is downloaded. A hit in the source is reported as
// the cache, just like a blob on disk.
TEST(ArtServing, TheBlobSourceIsUsedOnlyWhenItMatchesTheIndex)
{
    ArtPack pack;
    pack.publish({{door_path, door}, {theme_path, theme}}, "live");
    FakeLiveServer live(pack.routes());
    auto source = std::make_shared<MapBlobSource>();
    source->bodies[door_path] = door;
    source->bodies[theme_path] = "stale theme";
    ArtFolders setup;
    auto store = open_listing(setup, live.origin(), {{door_path, door}, {theme_path, theme}}, false, source);
    // The theme has a plain name, so without a live, settled index it would not be handled at all.
    store->state.store(IndexState::Live);
    mark_settled(*store);

    auto from_cache = serve_art_request(*store, door_path);
    ASSERT_TRUE(found(from_cache));
    EXPECT_EQ(found(from_cache)->source, ArtSource::Cache);
    EXPECT_TRUE(setup.stored(door));
    EXPECT_EQ(pack.requests(door_path), 0u);

    auto downloaded = serve_art_request(*store, theme_path);
    ASSERT_TRUE(found(downloaded));
    EXPECT_EQ(found(downloaded)->source, ArtSource::Network);
    EXPECT_EQ(found(downloaded)->bytes, theme);
    EXPECT_FALSE(setup.stored("stale theme"));
}

TEST(ArtServing, PlainNamesWaitForTheFirstRefreshAndNeedALiveIndex)
{
    ArtFolders setup;
    auto store = open_listing(setup, test::unreachable_origin(), {{theme_path, theme}});
    // The blob is on disk, so where the store declines below, the reason is the state of the index
    // and not missing bytes.
    write_file(setup.user / "blobs" / sha256_hex(theme), theme);

    auto started = std::chrono::steady_clock::now();
    EXPECT_TRUE(std::holds_alternative<ArtNotHandled>(serve_art_request(*store, theme_path)));
    auto waited = std::chrono::steady_clock::now() - started;
    // Nothing has settled the store yet, so the request waits for the refresh until it gives up,
    // after about four seconds, and only then declines.
    EXPECT_GE(waited, std::chrono::milliseconds(3900));

    auto pending = std::async(std::launch::async, [&] { return serve_art_request(*store, theme_path); });
    // The state is set before the waiter is woken; the other way round, the request could go on
    // and still see the old state. It does not matter if the request starts late, since it then
    // finds the store already settled.
    store->state.store(IndexState::Live);
    mark_settled(*store);
    auto answer = pending.get();
    ASSERT_TRUE(found(answer));
    EXPECT_EQ(found(answer)->bytes, theme);

    // The store stays settled, so this request need not wait for a refresh and is declined because
    // of the state alone.
    store->state.store(IndexState::Offline);
    EXPECT_TRUE(std::holds_alternative<ArtNotHandled>(serve_art_request(*store, theme_path)));
}

// mark_settled is not called: a hashed name does not depend on the refresh, because its content
// does not change under the same name.
TEST(ArtServing, HashedNamesAreServedOfflineFromTheStoredIndex)
{
    ArtFolders setup;
    auto store = open_listing(setup, test::unreachable_origin(), {{door_path, door}});
    write_file(setup.user / "blobs" / sha256_hex(door), door);
    store->state.store(IndexState::Offline);
    auto answer = serve_art_request(*store, door_path);
    ASSERT_TRUE(found(answer));
    EXPECT_EQ(found(answer)->source, ArtSource::Cache);
}

TEST(ArtServing, PathsNoIndexNamesAreNotHandled)
{
    ArtFolders setup;
    auto store = open_listing(setup, test::unreachable_origin(), {{door_path, door}});
    store->state.store(IndexState::Live);
    mark_settled(*store);
    // The first path has the form of a hashed name but no index lists it, and the last is plain
    // and unlisted even though the index is live. With this origin a download attempt would end in
    // a failure, so "not handled" also shows that none was made.
    for (auto path : {"/art/other.0a1b2c3d4e5f.ogg", "/art/index.json", "/art/../x", "/game/x.dat", "/art/unlisted.png"})
        EXPECT_TRUE(std::holds_alternative<ArtNotHandled>(serve_art_request(*store, path))) << path;
}

TEST(ArtServing, TheInstalledVersionStandsInWhenTheNewerCannotBeFetched)
{
    ArtFolders setup;
    setup.install({{door_path, door}});
    // Both indexes list the same path with different hashes. The newer blob is on no disk and
    // cannot be fetched, so the older installed bytes are served instead of a failure.
    auto store = open_listing(setup, test::unreachable_origin(), {{door_path, "newer door"}}, true);
    auto answer = serve_art_request(*store, door_path);
    ASSERT_TRUE(found(answer));
    EXPECT_EQ(found(answer)->source, ArtSource::Installed);
    EXPECT_EQ(found(answer)->bytes, door);
    EXPECT_EQ(store->handed_out[static_cast<size_t>(ArtSource::Installed)].files.load(), 1u);
}

TEST(ArtServing, LocalArtLooksOnDiskOnly)
{
    ArtPack pack;
    pack.publish({{door_path, door}}, "live");
    FakeLiveServer live(pack.routes());
    ArtFolders setup;
    setup.install({{theme_path, "old theme"}});
    auto store = open_listing(setup, live.origin(), {{door_path, door}, {theme_path, theme}}, true);
    // The server could supply the door, but it is on no disk, so there is no local answer. For the
    // theme the current version is missing too, and the installed older one stands in.
    EXPECT_FALSE(local_art(*store, door_path));
    auto theme_answer = local_art(*store, theme_path);
    ASSERT_TRUE(theme_answer);
    EXPECT_EQ(theme_answer->bytes, "old theme");
    EXPECT_EQ(theme_answer->source, ArtSource::Installed);
    EXPECT_FALSE(local_art(*store, "/art/index.json"));
    // Not one request of any kind reached the server, so the lookups above stayed on disk.
    EXPECT_EQ(live.requests().size(), 0u);
}

TEST(ArtServing, ArtInStoreNeedsALiveIndexAndTheBlobOnDisk)
{
    ArtFolders setup;
    auto store = open_listing(setup, test::unreachable_origin(), {{door_path, door}, {theme_path, theme}});
    write_file(setup.user / "blobs" / sha256_hex(door), door);
    // The blob is already there and only the live state is missing; the same call succeeds once
    // the state is set, without mark_settled.
    EXPECT_FALSE(art_in_store(*store, door_path));
    store->state.store(IndexState::Live);
    EXPECT_TRUE(art_in_store(*store, door_path));
    // Listed in the index but without a blob on disk, while the next path has neither.
    EXPECT_FALSE(art_in_store(*store, theme_path));
    EXPECT_FALSE(art_in_store(*store, "/art/unlisted.png"));
}
