// The art-index worker and the art part of the cache tidy, on a clock the test moves.

#include "appserver/art_index_loop.h"
#include "appserver/cache/cache_workers.h"
#include "base/named_thread.h"
#include "base/sha256.h"
#include "tests/appserver/cache_test_state.h"
#include "tests/art/art_fixture.h"

#include <gtest/gtest.h>

using namespace cv;
using namespace std::chrono_literals;
using cv::test::ArtFile;
using cv::test::ArtPack;
using cv::test::FakeClock;
using cv::test::FakeLiveServer;
using cv::test::TempFolder;
using cv::test::eventually;
using cv::test::start_ms;
using cv::test::state_on;

TEST(ArtIndexLoop, RefreshesAtStartAndEvery900SecondsAndLogsEachState)
{
    ArtPack pack;
    pack.publish({{"/art/a.png", "a"}}, "pack-1");
    FakeLiveServer live(pack.routes());
    TempFolder folder;
    auto clock = std::make_shared<FakeClock>(start_ms);
    auto state = state_on(live.origin(), folder.path(), clock);
    state->settings.prefetch = false;

    testing::internal::CaptureStderr();
    ASSERT_TRUE(start_named_thread("art-index", [state] { art_index_loop(state); }));
    ASSERT_TRUE(clock->wait_for_sleepers(1, 5s));
    EXPECT_EQ(pack.requests("/art/index.json"), 1u);
    EXPECT_EQ(state->art->state.load(), IndexState::Live);

    pack.set_index_body("");
    clock->advance(899'999ms);
    EXPECT_TRUE(clock->wait_for_sleepers(1, 0ms));
    EXPECT_EQ(pack.requests("/art/index.json"), 1u);
    clock->advance(1ms);
    EXPECT_TRUE(eventually([&] { return pack.requests("/art/index.json") == 2; }));
    EXPECT_TRUE(eventually([&] { return state->art->state.load() == IndexState::NoIndex; }));
    ASSERT_TRUE(eventually([&] { return clock->wait_for_sleepers(1, 0ms); }));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "[cv-desktop] art index: Live\n[cv-desktop] art index: NoIndex\n");
    // The index of the last live refresh stays in force.
    EXPECT_EQ(live_index(*state->art)->id, "pack-1");
}

TEST(ArtCacheTidy, CachedArtThatTheLiveIndexHoldsOnDiskLeavesTheCache)
{
    struct Case {
        const char* what;
        IndexState state;
        std::string log;
        bool kept_on_disk_stays;
    };
    const Case cases[] = {
        {"live", IndexState::Live, "[cv-desktop] cache: 1 art file(s) now in the art store\n", false},
        {"offline", IndexState::Offline, "", true},
    };
    for (const auto& c : cases) {
        TempFolder folder;
        const ArtFile on_disk{"/art/on-disk.png", "on disk"};
        const ArtFile missing{"/art/missing.png", "missing"};
        auto user = folder.path() / "cache" / "art";
        test::write_file(user / "FORMAT", "cv-art-1");
        test::write_file(user / "index.json", test::index_json({on_disk, missing}, "pack-1"));
        test::write_file(user / "blobs" / sha256_hex(on_disk.bytes), on_disk.bytes);
        auto clock = std::make_shared<FakeClock>(start_ms);
        auto state = state_on(test::unreachable_origin(), folder.path(), clock);
        state->art->state.store(c.state);
        state->cache->put("on-disk", Meta{.path = on_disk.path, .content_type = "image/png", .stored_ms = start_ms}, on_disk.bytes);
        state->cache->put("missing", Meta{.path = missing.path, .content_type = "image/png", .stored_ms = start_ms}, missing.bytes);
        state->cache->put("game", Meta{.path = "/game/x.dat", .content_type = "x", .stored_ms = start_ms}, "x");

        testing::internal::CaptureStderr();
        std::thread tidy([&] { cache_tidy(state); });
        ASSERT_TRUE(clock->wait_for_sleepers(1, 5s));
        clock->advance(60s);
        tidy.join();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.log) << c.what;
        EXPECT_EQ(state->cache->get("on-disk").has_value(), c.kept_on_disk_stays) << c.what;
        EXPECT_TRUE(state->cache->get("missing")) << c.what;
        EXPECT_TRUE(state->cache->get("game")) << c.what;
    }
}
