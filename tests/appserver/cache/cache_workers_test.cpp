/*
 * Runs the cache's background work against a real store in a temporary folder, with a fake clock
 * in place of real time. The revalidation tests put an entry, take its turn with
 * begin_revalidation, call revalidate_in_background on the test's own thread and then look at what
 * the store holds. The tidy tests run the work on other threads, which sleep on the fake clock.
 * They wait until the sleepers are counted before they advance it, since time moved earlier would
 * not be part of the sleep.
 */
#include "appserver/cache/cache_names.h"
#include "appserver/cache/cache_workers.h"
#include "tests/appserver/cache_test_state.h"
#include "tests/fakes/fake_clock.h"
#include "tests/fakes/fake_live_server.h"
#include "tests/fakes/temp_folder.h"

#include <gtest/gtest.h>

#include <thread>

using namespace cv;
using namespace std::chrono_literals;
using cv::test::FakeClock;
using cv::test::FakeLiveServer;
using cv::test::TempFolder;
using cv::test::eventually;
using cv::test::start_ms;
using cv::test::state_on;

namespace {

// Age 100 s against a max_age of 60 and a window of 60 more: past fresh, but still inside the 120
// s in which a background refresh takes place.
Meta stale_meta(std::string path)
{
    return Meta{.path = std::move(path), .etag = "\"old\"", .content_type = "text/plain", .stored_ms = start_ms - 100'000,
        .max_age = 60, .swr = 60, .cache_control = "max-age=60, stale-while-revalidate=60"};
}

} // namespace

TEST(RevalidateInBackground, StoresRemovesOrKeepsTheEntryByTheAnswerAndAlwaysEndsItsTurn)
{
    // Refreshed keeps the old body under a new stored time; Unchanged keeps the Meta as it was
    // too.
    enum class After { New, Refreshed, Gone, Unchanged };
    struct Case {
        std::string name;
        int status;
        httplib::Headers headers;
        After after;
    };
    // 401 and 403 leave the entry alone here, while a 403 to a request that the page waits for
    // removes it.
    std::vector<Case> cases{
        {"200 storable", 200, {{"Cache-Control", "max-age=30"}, {"ETag", "\"new\""}}, After::New},
        {"200 now no-store", 200, {{"Cache-Control", "no-store"}}, After::Gone},
        {"304", 304, {{"ETag", "\"old\""}}, After::Refreshed},
        {"404", 404, {}, After::Gone},
        {"401", 401, {}, After::Unchanged},
        {"403", 403, {}, After::Unchanged},
        {"503", 503, {}, After::Unchanged},
    };
    for (const auto& c : cases) {
        FakeLiveServer live([&c](httplib::Server& server, FakeLiveServer&) {
            server.Get(".*", [&c](const httplib::Request&, httplib::Response& response) {
                response.status = c.status;
                for (const auto& [name, value] : c.headers)
                    response.set_header(name, value);
                if (c.status != 304)
                    response.body = "new body";
            });
        });
        // A new folder and state for each case, so the zero counters and the single request
        // checked below belong to this case alone.
        TempFolder folder;
        auto clock = std::make_shared<FakeClock>(start_ms);
        auto state = state_on(live.origin(), folder.path(), clock);
        state->session = Token{.token = "tok", .expires_at = 4102444800000, .name = "T", .server = live.origin()};
        auto key = cache_key(live.origin(), "/game/a.dat?v=1");
        auto meta = stale_meta("/game/a.dat?v=1");
        state->cache->put(key, meta, "old body");
        // The caller must hold the key's turn before the call below, which gives it back; the last
        // check in the loop succeeds only if it did.
        ASSERT_TRUE(state->cache->begin_revalidation(key));

        revalidate_in_background(AppRequest{.method = "GET", .path = "/game/a.dat", .query = "v=1"}, meta, key, state);

        auto sent = live.requests();
        ASSERT_EQ(sent.size(), 1u) << c.name;
        EXPECT_EQ(sent[0].target, "/game/a.dat?v=1") << c.name;
        EXPECT_EQ(sent[0].header("If-None-Match"), "\"old\"") << c.name;
        EXPECT_EQ(sent[0].header("Authorization"), "Bearer tok") << c.name;
        auto entry = state->cache->get(key);
        switch (c.after) {
        case After::New:
            ASSERT_TRUE(entry) << c.name;
            EXPECT_EQ(entry->body, "new body");
            EXPECT_EQ(entry->meta.etag, "\"new\"");
            // The time of the new answer, 100 s later than the old entry's.
            EXPECT_EQ(entry->meta.stored_ms, start_ms);
            EXPECT_EQ(entry->meta.max_age, 30u);
            break;
        case After::Refreshed:
            ASSERT_TRUE(entry) << c.name;
            EXPECT_EQ(entry->body, "old body");
            EXPECT_EQ(entry->meta.stored_ms, start_ms);
            break;
        case After::Gone:
            EXPECT_FALSE(entry) << c.name;
            break;
        case After::Unchanged:
            ASSERT_TRUE(entry) << c.name;
            EXPECT_EQ(entry->meta, meta) << c.name;
            EXPECT_EQ(entry->body, "old body");
            break;
        }
        // Nothing here touches the session, the counters or the forwarded bytes.
        EXPECT_TRUE(session_token(*state)) << c.name;
        EXPECT_EQ(state->proxied_bytes.load(), 0u) << c.name;
        EXPECT_EQ(state->cache->source_stats()["network"]["files"], 0) << c.name;
        EXPECT_TRUE(state->cache->begin_revalidation(key)) << c.name;
    }
}

TEST(RevalidateInBackground, AFailedRequestLeavesTheEntryAndEndsItsTurn)
{
    TempFolder folder;
    auto state = state_on(cv::test::unreachable_origin(), folder.path(), std::make_shared<FakeClock>(start_ms));
    auto key = cache_key(state->settings.origin, "/art/a.png");
    auto meta = stale_meta("/art/a.png");
    state->cache->put(key, meta, "old body");
    ASSERT_TRUE(state->cache->begin_revalidation(key));
    revalidate_in_background(AppRequest{.method = "GET", .path = "/art/a.png"}, meta, key, state);
    EXPECT_EQ(state->cache->get(key)->meta, meta);
    EXPECT_TRUE(state->cache->begin_revalidation(key));
}

TEST(CacheTidy, SixtySecondsAfterStartRemovesOlderPackVersionsAndSaysSo)
{
    TempFolder folder;
    auto clock = std::make_shared<FakeClock>(start_ms);
    auto state = state_on(cv::test::unreachable_origin(), folder.path(), clock);
    // The keys say nothing about packs, so the tidy has to go by each Meta's path and stored_ms.
    // The plain entry has the earliest time but no version in its name, and must stay.
    auto put = [&](std::string key, std::string path, uint64_t stored_ms) {
        state->cache->put(key, Meta{.path = std::move(path), .content_type = "x", .stored_ms = stored_ms, .immutable = true}, "x");
    };
    put("older", "/art/pack.0123456789ab.bin", 1000);
    put("newer", "/art/pack.fedcba987654.bin", 2000);
    put("plain", "/art/plain.bin", 1);

    testing::internal::CaptureStderr();
    start_desktop_workers(state);
    // The tidy and the art index, which refreshes at once and then sleeps for 900 s.
    ASSERT_TRUE(clock->wait_for_sleepers(2, 5s));
    clock->advance(59'999ms);
    // Still asleep, with everything in place.
    EXPECT_TRUE(clock->wait_for_sleepers(2, 0ms));
    EXPECT_TRUE(state->cache->get("older"));
    // 59,999 + 1 makes the 60,000 ms at which the tidy wakes, while the art index sleeps on.
    clock->advance(1ms);
    EXPECT_TRUE(eventually([&] { return !state->cache->get("older"); }));
    EXPECT_TRUE(eventually([&] { return !clock->wait_for_sleepers(2, 0ms); }));
    // The message may be written after the removal that was polled for, so the capture ends a
    // little later.
    std::this_thread::sleep_for(50ms);
    auto written = testing::internal::GetCapturedStderr();
    EXPECT_EQ(written, "[cv-desktop] art index: Offline\n[cv-desktop] cache: 1 older pack version(s) removed\n");
    EXPECT_TRUE(state->cache->get("newer"));
    EXPECT_TRUE(state->cache->get("plain"));
}

TEST(CacheTidy, WithNothingToRemoveWritesNothing)
{
    TempFolder folder;
    auto clock = std::make_shared<FakeClock>(start_ms);
    auto state = state_on("https://play.example", folder.path(), clock);
    // The sole version of its pack, so there is no newer one to replace it.
    state->cache->put("only", Meta{.path = "/art/pack.0123456789ab.bin", .content_type = "x"}, "x");
    testing::internal::CaptureStderr();
    // cache_tidy sleeps on the fake clock, so it needs a thread of its own. It makes one pass and
    // returns, so join also ensures that whatever it writes is captured.
    std::thread tidy([&] { cache_tidy(state); });
    ASSERT_TRUE(clock->wait_for_sleepers(1, 5s));
    clock->advance(60s);
    tidy.join();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(state->cache->get("only"));
}
