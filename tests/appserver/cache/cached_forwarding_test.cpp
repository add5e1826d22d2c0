/*
 * Sends requests straight into handle_request, without a serve process, so that each test can move
 * the clock and inspect the store between steps. A request is looked up by origin and target; a
 * stored entry is then answered from disk, answered while a refresh runs behind it, or checked
 * with the live server first, by its age. What the live server replies decides whether the entry
 * is stored, renewed, kept or removed, and X-CV-Cache tells the page where a body came from. A
 * test must script the reply before the fetch that is to receive it.
 */
#include "appserver/app_entry.h"
#include "appserver/cache/cache_names.h"
#include "appserver/router.h"
#include "base/sha256.h"
#include "tests/appserver/cache/file_size_limit.h"
#include "tests/appserver/cache/lying_server.h"
#include "tests/appserver/cache/scripted_live.h"
#include "tests/appserver/cache_test_state.h"
#include "tests/fakes/fake_clock.h"
#include "tests/fakes/fake_live_server.h"
#include "tests/fakes/temp_folder.h"
#include "tests/fakes/text_files.h"

#include <gtest/gtest.h>

#include <future>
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

void sign_in(DesktopState& state)
{
    state.session = Token{.token = "secret-token", .expires_at = 4102444800000, .name = "Tester", .server = state.settings.origin};
}

AppRequest get(std::string path, std::string query = {}, Headers headers = {})
{
    return AppRequest{.method = "GET", .path = std::move(path), .query = std::move(query), .headers = std::move(headers)};
}

// A missing header reads as (none), so tests can expect absence by equality and tell it from an
// empty value.
std::string header(const AppResponse& response, std::string_view name)
{
    return find_header(response.headers, name).value_or("(none)");
}

// Members are built in this order because each needs the earlier ones: live refers into scripted,
// and state takes live's origin, the folder and the clock. The test keeps the clock pointer so
// that it moves the same time that state reads.
class CachedForwarding : public ::testing::Test {
protected:
    // The reply answers later requests for any path, until the next call replaces it.
    void answer(cv::test::Reply reply) { scripted.answer(std::move(reply)); }

    AppResponse fetch(std::string path, std::string query = {}, Headers headers = {})
    {
        return handle_request(state, get(std::move(path), std::move(query), std::move(headers)));
    }

    // The target includes the query, with its question mark, and the origin is part of the key, so
    // states on different servers can share a folder without sharing entries.
    std::string key_of(const std::string& target) const { return cache_key(live.origin(), target); }

    TempFolder folder;
    cv::test::ScriptedLive scripted;
    FakeLiveServer& live = scripted.server();
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>(start_ms);
    std::shared_ptr<DesktopState> state = state_on(live.origin(), folder.path(), clock);
};

} // namespace

TEST_F(CachedForwarding, FreshAnswersComeFromDiskUntilMaxAgeThenTheWindowRefreshesBehind)
{
    // Fresh while the age is under 60 s, in the window from 60 s to under 90 s, and expired from
    // 90 s on.
    answer({200, {{"Cache-Control", "max-age=60, stale-while-revalidate=30"}, {"ETag", "\"v1\""}}, "first"});
    auto first = fetch("/art/a.png");
    EXPECT_EQ(first.status, 200);
    EXPECT_EQ(first.body, "first");
    EXPECT_EQ(header(first, "x-cv-cache"), "network");

    clock->set(start_ms + 59'900);
    auto fresh = fetch("/art/a.png");
    EXPECT_EQ(header(fresh, "x-cv-cache"), "disk");
    EXPECT_EQ(fresh.body, "first");
    EXPECT_EQ(live.count("/art/a.png"), 1u);

    // At 60 s the answer is still immediate, and one refresh starts behind it.
    answer({200, {{"Cache-Control", "max-age=60"}, {"ETag", "\"v2\""}}, "second", true});
    clock->set(start_ms + 60'000);
    auto window = fetch("/art/a.png");
    EXPECT_EQ(header(window, "x-cv-cache"), "disk");
    EXPECT_EQ(window.body, "first");
    ASSERT_TRUE(live.wait_for_held(1, 5s));

    clock->set(start_ms + 61'000);
    // The refresh is still held, so this request also gets the old body; it must not start
    // another, and the total of two requests below shows that it did not.
    EXPECT_EQ(fetch("/art/a.png").body, "first");
    live.let_go(1);
    // Taking the turn succeeds only once the refresh has ended its own, so this waits for the
    // refresh to finish. The turn just taken has to be given back, or no later refresh of this key
    // could begin.
    ASSERT_TRUE(eventually([&] { return state->cache->begin_revalidation(key_of("/art/a.png")); }));
    state->cache->end_revalidation(key_of("/art/a.png"));

    ASSERT_TRUE(eventually([&] { return live.requests().size() == 2; }));
    EXPECT_EQ(live.requests()[1].header("If-None-Match"), "\"v1\"");
    auto replaced = fetch("/art/a.png");
    EXPECT_EQ(header(replaced, "x-cv-cache"), "disk");
    EXPECT_EQ(replaced.body, "second");
    EXPECT_EQ(header(replaced, "etag"), "\"v2\"");
}

TEST_F(CachedForwarding, AnExpiredEntryWaitsForAConditionalRequestAndA304ReusesTheBody)
{
    answer({200, {{"Cache-Control", "max-age=60, stale-while-revalidate=30"}, {"ETag", "\"v1\""}, {"Content-Type", "image/png"}}, "png"});
    fetch("/art/a.png");
    // No body and no Content-Type here: both must come from the stored entry.
    answer({304, {{"ETag", "\"v1\""}}, ""});
    // 60 + 30: the first moment outside the window, so the page's request itself waits for the
    // live server.
    clock->set(start_ms + 90'000);
    auto revalidated = fetch("/art/a.png");
    EXPECT_EQ(revalidated.status, 200);
    EXPECT_EQ(revalidated.body, "png");
    EXPECT_EQ(header(revalidated, "x-cv-cache"), "revalidated");
    EXPECT_EQ(header(revalidated, "content-type"), "image/png");
    EXPECT_EQ(live.requests().back().header("If-None-Match"), "\"v1\"");
    EXPECT_EQ(state->cache->get(key_of("/art/a.png"))->meta.stored_ms, start_ms + 90'000);
    // Confirmed, it is fresh again for 60 s.
    clock->set(start_ms + 149'000);
    // The 304 moved stored_ms to 90 s, so the age here is 149 - 90 = 59 s, still under 60.
    EXPECT_EQ(header(fetch("/art/a.png"), "x-cv-cache"), "disk");
    EXPECT_EQ(live.count("/art/a.png"), 2u);
}

TEST_F(CachedForwarding, NoCacheWithATagAsksEveryTime)
{
    answer({200, {{"Cache-Control", "no-cache"}, {"ETag", "\"t\""}}, "body"});
    EXPECT_EQ(header(fetch("/game-derived/x.json"), "x-cv-cache"), "network");
    // This 304 repeats no tag; the stored one has to survive, since each round expects it to be
    // sent again.
    answer({304, {}, ""});
    sign_in(*state);
    for (int i = 1; i <= 3; ++i) {
        // A different time each round, so that each rewrite of stored_ms shows.
        clock->advance(1ms);
        auto answer = fetch("/game-derived/x.json");
        EXPECT_EQ(header(answer, "x-cv-cache"), "revalidated");
        EXPECT_EQ(answer.body, "body");
        EXPECT_EQ(live.requests().back().header("If-None-Match"), "\"t\"");
        EXPECT_EQ(state->cache->get(key_of("/game-derived/x.json"))->meta.stored_ms, start_ms + i);
    }
}

TEST_F(CachedForwarding, AnswersThatMayNotBeStoredGoToThePageAndRemoveTheOlderCopy)
{
    struct Case {
        std::string name;
        httplib::Headers headers;
    };
    // A tag alone gives no leave to store, and public alone gives neither a lifetime nor a tag to
    // check with.
    std::vector<Case> cases{
        {"no cache-control", {{"ETag", "\"n\""}, {"Content-Type", "text/plain"}, {"Last-Modified", "yesterday"}, {"X-Other", "1"}}},
        {"no-store", {{"Cache-Control", "no-store"}, {"Content-Type", "text/plain"}, {"ETag", "\"n\""}, {"Last-Modified", "yesterday"}}},
        {"public without a tag", {{"Cache-Control", "public"}, {"Content-Type", "text/plain"}}},
    };
    for (const auto& c : cases) {
        // With max-age=0 the old copy must be checked at once, so the next fetch reaches the live
        // server without moving the clock.
        answer({200, {{"Cache-Control", "max-age=0"}, {"ETag", "\"old\""}}, "old"});
        fetch("/art/a.txt");
        ASSERT_TRUE(state->cache->get(key_of("/art/a.txt"))) << c.name;
        answer({200, c.headers, "new"});
        auto answer = fetch("/art/a.txt");
        EXPECT_EQ(answer.status, 200) << c.name;
        EXPECT_EQ(answer.body, "new") << c.name;
        EXPECT_EQ(header(answer, "x-cv-cache"), "network") << c.name;
        EXPECT_EQ(answer.headers.front(), (std::pair<std::string, std::string>{"X-Content-Type-Options", "nosniff"})) << c.name;
        EXPECT_EQ(header(answer, "x-other"), "(none)") << c.name;
        EXPECT_FALSE(state->cache->get(key_of("/art/a.txt"))) << c.name;
        // Nothing stored: the next request asks again.
        auto count = live.count("/art/a.txt");
        fetch("/art/a.txt");
        EXPECT_EQ(live.count("/art/a.txt"), count + 1) << c.name;
    }
    // Each case passes on three bodies of 3 bytes, old, new and new again, so 9 bytes a case and
    // 27 in all.
    EXPECT_EQ(state->proxied_bytes.load(), 3u * (3 + 3 + 3));
}

TEST_F(CachedForwarding, HashedArtMatchingItsBodyIsStoredForeverAndNeverAskedAgain)
{
    std::string body = "pack bytes";
    // The name carries the first 12 hex digits of the body's SHA-256. When they match, the entry
    // is kept even though the reply says no-store.
    auto path = "/art/pack." + sha256_hex(body).substr(0, 12) + ".ogg";
    answer({200, {{"Cache-Control", "no-store"}}, body});
    EXPECT_EQ(header(fetch(path), "x-cv-cache"), "network");
    clock->advance(std::chrono::hours(24 * 400));
    EXPECT_EQ(header(fetch(path), "x-cv-cache"), "disk");
    EXPECT_EQ(live.count(path), 1u);

    // A body that does not match its name is passed on, not stored, and removes the older copy.
    auto other = "/art/pack.0123456789ab.ogg";
    // max-age=600 alone would allow storing; the mismatch with the name overrules it.
    answer({200, {{"Cache-Control", "max-age=600"}}, body});
    state->cache->put(key_of(other), Meta{.path = other, .content_type = "x", .stored_ms = 0}, "older");
    auto refused = fetch(other);
    EXPECT_EQ(refused.body, body);
    EXPECT_EQ(header(refused, "x-cv-cache"), "network");
    EXPECT_FALSE(state->cache->get(key_of(other)));
}

TEST_F(CachedForwarding, GameFilesCarryTheTokenAndAreReadFromDiskOnlyWithASession)
{
    answer({200, {{"Cache-Control", "max-age=600"}, {"ETag", "\"g1\""}}, "game v1"});
    EXPECT_EQ(header(fetch("/game/a.dat"), "x-cv-cache"), "network");
    EXPECT_FALSE(live.requests().back().has_header("Authorization"));

    // Signed out, the stored copy is not read: asked again without a tag, stored over the old.
    answer({200, {{"Cache-Control", "max-age=600"}, {"ETag", "\"g2\""}}, "game v2"});
    auto again = fetch("/game/a.dat");
    EXPECT_EQ(header(again, "x-cv-cache"), "network");
    EXPECT_EQ(again.body, "game v2");
    EXPECT_FALSE(live.requests().back().has_header("If-None-Match"));
    EXPECT_FALSE(live.requests().back().has_header("Authorization"));

    sign_in(*state);
    auto signed_in = fetch("/game/a.dat");
    // The copy stored while signed out becomes readable on sign-in, so the count stays at 2.
    EXPECT_EQ(header(signed_in, "x-cv-cache"), "disk");
    EXPECT_EQ(signed_in.body, "game v2");
    EXPECT_EQ(live.count("/game/a.dat"), 2u);

    fetch("/game/b.dat");
    EXPECT_EQ(live.requests().back().header("Authorization"), "Bearer secret-token");
    fetch("/art/b.png");
    EXPECT_FALSE(live.requests().back().has_header("Authorization"));
}

TEST_F(CachedForwarding, AnExpiredEntryFollowsTheLiveServersStatus)
{
    struct Case {
        int status;
        std::string source;
        bool kept;
    };
    // 404, 403 and 302 are passed on and cost the stored copy; 500 and 503 count as trouble, so
    // the copy is answered and kept.
    std::vector<Case> cases{
        {404, "(none)", false},
        {403, "(none)", false},
        {302, "(none)", false},
        {503, "stale", true},
        {500, "stale", true},
    };
    for (const auto& c : cases) {
        answer({200, {{"Cache-Control", "max-age=1"}, {"ETag", "\"e\""}}, "stored"});
        // A 5xx case leaves its entry behind. 10 s exceed its max-age of 1, so the next fetch asks
        // and stores anew instead of answering from disk.
        clock->advance(10s);
        fetch("/art/e.png");
        clock->advance(10s);
        answer({c.status, {{"Content-Type", "text/plain"}, {"Set-Cookie", "x=1"}}, "live says no"});
        auto answer = fetch("/art/e.png");
        EXPECT_EQ(header(answer, "x-cv-cache"), c.source) << c.status;
        EXPECT_EQ(state->cache->get(key_of("/art/e.png")).has_value(), c.kept) << c.status;
        if (c.kept) {
            EXPECT_EQ(answer.status, 200) << c.status;
            EXPECT_EQ(answer.body, "stored") << c.status;
        } else {
            EXPECT_EQ(answer.status, c.status);
            EXPECT_EQ(answer.body, "live says no");
            EXPECT_EQ(answer.headers, (Headers{{"X-Content-Type-Options", "nosniff"}, {"content-type", "text/plain"}}));
        }
    }
}

TEST_F(CachedForwarding, A401EndsTheSessionOnAnyRefreshButOnAFirstFetchOnlyForGamePaths)
{
    sign_in(*state);
    answer({401, {}, "no"});
    // Art is asked for without the token, so on a first fetch a 401 says nothing about the
    // session.
    EXPECT_EQ(fetch("/art/first.png").status, 401);
    EXPECT_TRUE(session_token(*state));
    EXPECT_EQ(fetch("/game/first.dat").status, 401);
    EXPECT_FALSE(session_token(*state));

    // An expired art entry whose refresh gets 401 ends the session although art carries no token.
    answer({200, {{"Cache-Control", "max-age=1"}}, "art"});
    fetch("/art/a.png");
    sign_in(*state);
    clock->advance(5s);
    answer({401, {}, "no"});
    EXPECT_EQ(fetch("/art/a.png").status, 401);
    EXPECT_FALSE(session_token(*state));
    // Unlike a 403 or 404, a 401 leaves the entry in place.
    EXPECT_TRUE(state->cache->get(key_of("/art/a.png")));
}

TEST_F(CachedForwarding, WithoutTheLiveServerAStoredCopyAnswersStaleAndAMissAnswers502)
{
    auto away = state_on(cv::test::unreachable_origin(), folder.path(), clock);
    auto key = cache_key(away->settings.origin, "/art/a.png?v=1");
    away->cache->put(key, Meta{.path = "/art/a.png?v=1", .content_type = "image/png", .stored_ms = 0}, "old png");
    auto stale = handle_request(away, get("/art/a.png", "v=1"));
    EXPECT_EQ(stale.status, 200);
    EXPECT_EQ(stale.body, "old png");
    EXPECT_EQ(header(stale, "x-cv-cache"), "stale");

    auto missing = handle_request(away, get("/art/b.png"));
    EXPECT_EQ(missing.status, 502);
    EXPECT_TRUE(missing.body.starts_with("game server unavailable: ")) << missing.body;
    EXPECT_GT(missing.body.size(), std::string_view("game server unavailable: ").size());
    EXPECT_EQ(header(missing, "content-type"), "text/plain; charset=utf-8");
    // "old png" is 7 bytes, and the 502 adds nothing to the stale count.
    EXPECT_EQ(away->cache->source_stats()["stale"], files_bytes_json(1, 7));
}

TEST_F(CachedForwarding, AReplyWhoseLengthLiesIsAFailureAndNothingIsStored)
{
    // Announces 100 bytes and sends 15. The status and max-age would allow storing, so the short
    // body is the sole reason to refuse it.
    cv::test::LyingServer lying("HTTP/1.1 200 OK\r\nContent-Length: 100\r\nCache-Control: max-age=60\r\n\r\nonly part of it");
    auto liar = state_on(lying.origin(), folder.path(), clock);
    auto missing = handle_request(liar, get("/art/a.png"));
    EXPECT_EQ(missing.status, 502);
    EXPECT_FALSE(liar->cache->get(cache_key(lying.origin(), "/art/a.png")));

    auto key = cache_key(lying.origin(), "/art/b.png");
    liar->cache->put(key, Meta{.path = "/art/b.png", .content_type = "image/png", .stored_ms = 0}, "whole png");
    auto stale = handle_request(liar, get("/art/b.png"));
    EXPECT_EQ(header(stale, "x-cv-cache"), "stale");
    EXPECT_EQ(stale.body, "whole png");
    EXPECT_EQ(liar->cache->get(key)->body, "whole png");
}

TEST_F(CachedForwarding, AnEntryIsNeverServedForAnotherQueryOrAnotherTarget)
{
    answer({200, {{"Cache-Control", "max-age=600"}}, "v1"});
    fetch("/art/a.png", "v=1");
    answer({200, {{"Cache-Control", "max-age=600"}}, "v2"});
    EXPECT_EQ(fetch("/art/a.png", "v=2").body, "v2");
    answer({200, {{"Cache-Control", "max-age=600"}}, "bare"});
    EXPECT_EQ(fetch("/art/a.png").body, "bare");
    EXPECT_EQ(fetch("/art/a.png", "v=1").body, "v1");
    // The count goes by path without the query: v=1, v=2 and the bare path were each asked for
    // once, and the second v=1 came from disk.
    EXPECT_EQ(live.count("/art/a.png"), 3u);

    // A Meta that names another target, under this key, is not this request's entry.
    state->cache->put(key_of("/art/c.png"), Meta{.path = "/art/elsewhere.png", .content_type = "x", .max_age = 600}, "wrong");
    answer({200, {{"Cache-Control", "max-age=600"}}, "right"});
    EXPECT_EQ(fetch("/art/c.png").body, "right");
}

TEST_F(CachedForwarding, SimultaneousMissesOfOneKeyMakeOneLiveRequest)
{
    answer({200, {{"Cache-Control", "max-age=600"}}, "shared", true});
    auto first = std::async(std::launch::async, [&] { return fetch("/art/big.bin"); });
    ASSERT_TRUE(live.wait_for_held(1, 5s));
    answer({200, {{"Cache-Control", "max-age=600"}}, "shared"});
    std::vector<std::future<AppResponse>> others;
    for (int i = 0; i < 3; ++i)
        others.push_back(std::async(std::launch::async, [&] { return fetch("/art/big.bin"); }));
    // Give the others time to reach the key's lock; the assertions hold either way.
    std::this_thread::sleep_for(100ms);
    live.let_go(1);
    EXPECT_EQ(header(first.get(), "x-cv-cache"), "network");
    for (auto& other : others) {
        auto answer = other.get();
        EXPECT_EQ(answer.body, "shared");
        // They waited for the first fetch or came after it; both ways they find its entry stored.
        EXPECT_EQ(header(answer, "x-cv-cache"), "disk");
    }
    EXPECT_EQ(live.count("/art/big.bin"), 1u);
}

TEST_F(CachedForwarding, StoreFailuresNeverReachThePage)
{
    // A cache folder that cannot be made: every answer comes from the network.
    cv::test::write_text(folder.path() / "plain-file", "x");
    auto homeless = state_on(live.origin(), folder.path() / "plain-file", clock);
    answer({200, {{"Cache-Control", "max-age=600"}}, "from the network"});
    // The second round would say disk if anything had been stored.
    for (int i = 0; i < 2; ++i) {
        auto answer = handle_request(homeless, get("/art/a.png"));
        EXPECT_EQ(answer.status, 200);
        EXPECT_EQ(answer.body, "from the network");
        EXPECT_EQ(header(answer, "x-cv-cache"), "network");
    }

    // A full disk: the new body is answered from memory and the older entry stays as it was.
    answer({200, {{"Cache-Control", "max-age=1"}, {"ETag", "\"small\""}}, "small"});
    fetch("/art/big.bin");
    clock->advance(5s);
    std::string big(1 << 20, 'b');
    answer({200, {{"Cache-Control", "max-age=600"}}, big});
    AppResponse full;
    {
        // The body of 1,048,576 bytes exceeds the limit of 65,536. The block ends the limit
        // straight after the fetch, so that it covers nothing else.
        cv::test::FileSizeLimit full_disk(64 * 1024);
        full = fetch("/art/big.bin");
    }
    EXPECT_EQ(full.status, 200);
    EXPECT_EQ(full.body, big);
    EXPECT_EQ(header(full, "x-cv-cache"), "network");
    // A write that fails must not cost the old entry, in contrast to an answer that may not be
    // stored, which removes it.
    auto kept = state->cache->get(key_of("/art/big.bin"));
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->body, "small");
    EXPECT_EQ(kept->meta.etag, "\"small\"");
}

TEST_F(CachedForwarding, AStoredMetaThatCannotBeSentIsDeletedAndFetchedAgain)
{
    // Valid and fresh for 600 s, so without the spoiled field the entry would be answered from
    // disk.
    auto fresh_meta = [&](std::string target) {
        return Meta{.path = std::move(target), .etag = std::nullopt, .content_type = "image/png", .stored_ms = start_ms,
            .max_age = 600, .swr = 0, .immutable = false, .cache_control = "max-age=600"};
    };
    struct Case {
        const char* what;
        std::function<void(Meta&)> spoil;
    };
    const Case cases[] = {
        {"a line feed in the content type", [](Meta& meta) { meta.content_type = "image/png\nX-Injected: 1"; }},
        {"a carriage return in the cache control", [](Meta& meta) { meta.cache_control = "max-age=600\r"; }},
        {"a control byte in the entity tag", [](Meta& meta) { meta.etag = "\"v\x01\""; }},
    };
    answer({200, {{"Cache-Control", "max-age=600"}, {"Content-Type", "image/png"}}, "from the network"});
    int path_number = 0;
    for (const auto& c : cases) {
        auto path = "/art/p" + std::to_string(++path_number) + ".png";
        auto meta = fresh_meta(path);
        c.spoil(meta);
        state->cache->put(key_of(path), meta, "stored body");
        // First the spoiled entry is dropped and fetched anew, then the good copy that replaced it
        // is read from disk.
        for (int time = 0; time < 2; ++time) {
            auto answer = handle_request(state, get(path));
            auto sent = sendable(answer);
            EXPECT_EQ(sent.status, 200) << c.what;
            EXPECT_EQ(sent.body, "from the network") << c.what;
            EXPECT_EQ(header(sent, "x-cv-cache"), time == 0 ? "network" : "disk") << c.what;
        }
        EXPECT_EQ(live.count(path), 1u) << c.what;
        EXPECT_EQ(state->cache->get(key_of(path))->meta.content_type, "image/png") << c.what;
    }
}

TEST_F(CachedForwarding, RangesOfAStoredBodyAreReadFromItsFile)
{
    std::string body(1000, '\0');
    // Letters that repeat every 26 bytes tell offsets apart: index 990 is 'c' because 990 % 26 =
    // 2, so a range off by one would not match.
    for (size_t i = 0; i < body.size(); ++i)
        body[i] = static_cast<char>('a' + i % 26);
    answer({200, {{"Cache-Control", "max-age=600"}}, body});
    fetch("/art/big.dat");
    struct Case {
        const char* range;
        int status;
        std::string body;
        std::string content_range;
    };
    // The end 18446744073709551615 is the largest 64-bit value, where adding 1 for a length would
    // wrap to 0; it is cut to 999. Index 1000 is one past the end, hence 416. A malformed range
    // and a list of two are ignored, and the whole body goes out with 200.
    const Case cases[] = {
        {"bytes=0-99", 206, body.substr(0, 100), "bytes 0-99/1000"},
        {"bytes=990-", 206, body.substr(990), "bytes 990-999/1000"},
        {"bytes=-5", 206, body.substr(995), "bytes 995-999/1000"},
        {"bytes=0-18446744073709551615", 206, body, "bytes 0-999/1000"},
        {"bytes=1000-", 416, "", "bytes */1000"},
        {"bytes=-5--1", 200, body, "(none)"},
        {"bytes=0-1,5-6", 200, body, "(none)"},
    };
    for (const auto& c : cases) {
        auto answer = fetch("/art/big.dat", {}, {{"range", c.range}});
        EXPECT_EQ(answer.status, c.status) << c.range;
        EXPECT_EQ(answer.body, c.body) << c.range;
        EXPECT_EQ(header(answer, "content-range"), c.content_range) << c.range;
        EXPECT_EQ(header(answer, "x-cv-cache"), "disk") << c.range;
    }
    EXPECT_EQ(live.count("/art/big.dat"), 1u);
    // Every answer counts the whole stored body, whatever part of it went out.
    EXPECT_EQ(state->cache->source_stats()["disk"]["bytes"], 7 * 1000);
}
