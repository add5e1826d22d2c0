// The cache end to end: cv-serve as its own process in front of a fake live server that
// counts what it is asked.

#include "tests/appserver/cache/scripted_live.h"
#include "tests/appserver/cache_test_state.h"
#include "tests/fakes/serve_process.h"
#include "tests/fakes/temp_folder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <future>
#include <map>
#include <thread>

using namespace std::chrono_literals;
using cv::test::ScriptedLive;
using cv::test::ServeProcess;
using cv::test::TempFolder;
using cv::test::eventually;

namespace {

// GoogleTest builds a new fixture for each test, so each starts with its own folder, live server
// and serve process, and no entry passes from one test to the next. The order of the fields
// matters: serve is built last because its arguments are the live server's origin and the folder's
// path, and it is destroyed first, while both still exist.
class CacheThroughServe : public ::testing::Test {
protected:
    httplib::Result get(const std::string& path, httplib::Headers headers = {})
    {
        auto client = serve.client();
        return client.Get(path, headers);
    }

    // A failed transfer gives an empty result; the marker text makes the comparison fail readably
    // instead of dereferencing it.
    static std::string source(const httplib::Result& result) { return result ? result->get_header_value("X-CV-Cache") : "(failed)"; }

    TempFolder folder;
    ScriptedLive live;
    ServeProcess serve{CV_SERVE_PROGRAM, live.server().origin(), folder.path()};
};

} // namespace

TEST_F(CacheThroughServe, AFreshEntryIsAnsweredFromDiskWholeOrInRangesAndCounted)
{
    std::string png(4096, 'p');
    live.answer("/art/hit.png", {200, {{"Cache-Control", "max-age=3600"}, {"ETag", "\"h\""}, {"Content-Type", "image/png"}}, png});
    auto first = get("/art/hit.png");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->status, 200);
    EXPECT_EQ(source(first), "network");
    EXPECT_EQ(first->body, png);

    auto second = get("/art/hit.png");
    EXPECT_EQ(source(second), "disk");
    EXPECT_EQ(second->body, png);
    EXPECT_EQ(second->get_header_value("Content-Type"), "image/png");
    EXPECT_EQ(second->get_header_value("Cache-Control"), "max-age=3600");
    EXPECT_EQ(second->get_header_value("ETag"), "\"h\"");
    EXPECT_EQ(second->get_header_value("Accept-Ranges"), "bytes");

    auto part = get("/art/hit.png", {{"Range", "bytes=4000-"}});
    EXPECT_EQ(part->status, 206);
    EXPECT_EQ(part->body, std::string(96, 'p'));
    EXPECT_EQ(part->get_header_value("Content-Range"), "bytes 4000-4095/4096");
    auto beyond = get("/art/hit.png", {{"Range", "bytes=5000-"}});
    EXPECT_EQ(beyond->status, 416);
    EXPECT_EQ(beyond->get_header_value("Content-Range"), "bytes */4096");
    EXPECT_EQ(live.server().count("/art/hit.png"), 1u);
    // The page's Range header never goes to the live server.
    EXPECT_FALSE(live.server().requests()[0].has_header("Range"));

    auto stats = get("/__desktop/stats");
    ASSERT_EQ(stats->status, 200);
    auto counted = nlohmann::json::parse(stats->body);
    // The art store answered none of it: the live server has no art index.
    EXPECT_EQ(counted["art"]["index"]["state"], "NoIndex");
    EXPECT_EQ(counted["art"]["network"]["files"], 0);
    counted.erase("art");
    // Three answers came from disk: the whole body, the part and the 416. Each counts as the full
    // 4096 bytes, hence 12288. The one live fetch accounts for the 4096 under network, kept and
    // proxiedBytes.
    EXPECT_EQ(counted,
        nlohmann::json::parse(R"({"disk":{"files":3,"bytes":12288},"network":{"files":1,"bytes":4096},)"
                              R"("revalidated":{"files":0,"bytes":0},"stale":{"files":0,"bytes":0},)"
                              R"("kept":{"files":1,"bytes":4096},"proxiedBytes":4096})"));
}

TEST_F(CacheThroughServe, AnEntryToCheckEveryTimeIsRevalidatedWithItsTag)
{
    live.answer("/art/tagged.json", {200, {{"Cache-Control", "no-cache"}, {"ETag", "\"t1\""}}, R"({"a":1})"});
    EXPECT_EQ(source(get("/art/tagged.json")), "network");
    // The 304 has no body, so the JSON in the next answer can come only from the stored entry.
    live.answer("/art/tagged.json", {304, {{"ETag", "\"t1\""}}, ""});
    auto again = get("/art/tagged.json");
    EXPECT_EQ(again->status, 200);
    EXPECT_EQ(source(again), "revalidated");
    EXPECT_EQ(again->body, R"({"a":1})");
    EXPECT_EQ(live.server().requests().back().header("If-None-Match"), "\"t1\"");
}

TEST_F(CacheThroughServe, ALiveServerInTroubleGetsTheStaleCopyAndA404RemovesIt)
{
    // With max-age=0 and no stale-while-revalidate window the entry is expired at once, so each
    // later request must ask the live server first.
    live.answer("/art/flaky.png", {200, {{"Cache-Control", "max-age=0"}, {"ETag", "\"f\""}}, "flaky png"});
    EXPECT_EQ(source(get("/art/flaky.png")), "network");
    live.answer("/art/flaky.png", {503, {}, "busy"});
    auto stale = get("/art/flaky.png");
    EXPECT_EQ(stale->status, 200);
    EXPECT_EQ(source(stale), "stale");
    EXPECT_EQ(stale->body, "flaky png");

    live.answer("/art/flaky.png", {404, {}, "gone"});
    auto gone = get("/art/flaky.png");
    EXPECT_EQ(gone->status, 404);
    EXPECT_EQ(gone->body, "gone");
    live.answer("/art/flaky.png", {200, {{"Cache-Control", "max-age=60"}}, "back"});
    auto fetched = get("/art/flaky.png");
    EXPECT_EQ(source(fetched), "network");
    // Fetched as a first fetch: the deleted entry's tag is not sent.
    EXPECT_FALSE(live.server().requests().back().has_header("If-None-Match"));
}

TEST_F(CacheThroughServe, SimultaneousMissesMakeOneLiveRequest)
{
    live.answer("/art/slow.bin", {200, {{"Cache-Control", "max-age=600"}}, std::string(100'000, 's'), true});
    std::vector<std::future<httplib::Result>> answers;
    // Waiting until the live server holds this first request fixes the order: it is the one that
    // fetches, and the four others can only follow it.
    answers.push_back(std::async(std::launch::async, [&] { return get("/art/slow.bin"); }));
    ASSERT_TRUE(live.server().wait_for_held(1, 10s));
    // From here the script no longer holds replies, so a second live request would be answered at
    // once and show up in the count below.
    live.answer("/art/slow.bin", {200, {{"Cache-Control", "max-age=600"}}, std::string(100'000, 's')});
    for (int i = 0; i < 4; ++i)
        answers.push_back(std::async(std::launch::async, [&] { return get("/art/slow.bin"); }));
    // Gives the four time to arrive while the first is in flight. One that comes later finds the
    // stored entry, so the expected sources stay the same.
    std::this_thread::sleep_for(200ms);
    live.server().let_go(1);
    std::map<std::string, int> sources;
    for (auto& answer : answers) {
        auto result = answer.get();
        ASSERT_TRUE(result);
        EXPECT_EQ(result->body.size(), 100'000u);
        ++sources[source(result)];
    }
    EXPECT_EQ(sources, (std::map<std::string, int>{{"disk", 4}, {"network", 1}}));
    EXPECT_EQ(live.server().count("/art/slow.bin"), 1u);
}

TEST_F(CacheThroughServe, AnEntryInItsWindowIsAnsweredAtOnceAndRefreshedBehind)
{
    // Expired at once but inside its window for 600 s, the state in which the old body is answered
    // and a refresh runs behind it.
    live.answer("/art/window.txt", {200, {{"Cache-Control", "max-age=0, stale-while-revalidate=600"}, {"ETag", "\"w1\""}}, "one"});
    EXPECT_EQ(source(get("/art/window.txt")), "network");
    live.answer("/art/window.txt", {200, {{"Cache-Control", "max-age=600"}, {"ETag", "\"w2\""}}, "two"});
    auto at_once = get("/art/window.txt");
    EXPECT_EQ(source(at_once), "disk");
    EXPECT_EQ(at_once->body, "one");
    // The refresh runs apart from the answer, so its result has to be polled for. Polls that come
    // before it lands get the old body and start no second refresh, which the count of 2 confirms.
    ASSERT_TRUE(eventually([&] { return get("/art/window.txt")->body == "two"; }));
    EXPECT_EQ(live.server().count("/art/window.txt"), 2u);
    EXPECT_EQ(live.server().requests().back().header("If-None-Match"), "\"w1\"");
}

TEST_F(CacheThroughServe, SignedOutGameFilesAreStoredButNotReadBack)
{
    live.answer("/game/map.dat", {200, {{"Cache-Control", "max-age=600"}}, "map"});
    EXPECT_EQ(source(get("/game/map.dat")), "network");
    // The entry is fresh for 600 s, yet without a session it is not read, so the live server is
    // asked again.
    EXPECT_EQ(source(get("/game/map.dat")), "network");
    EXPECT_EQ(live.server().count("/game/map.dat"), 2u);
    EXPECT_FALSE(live.server().requests().back().has_header("Authorization"));
    auto stats = nlohmann::json::parse(get("/__desktop/stats")->body);
    // Both answers were stored under one key, the second over the first, so one file is kept.
    EXPECT_EQ(stats["kept"]["files"], 1);
}
