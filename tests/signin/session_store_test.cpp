/*
 * Tests which stored secrets count as a session, and how SessionStore saves, loads and forgets one
 * over fake credential stores. Saves run either directly or in the background, where a failure
 * reaches the caller through a callback. PromptedStore holds each write until the test answers it,
 * which lets the tests place a forget or a second save while the first is still under way.
 */
#include "signin/session_store.h"

#include "base/clock.h"
#include "tests/fakes/fake_secret_store.h"
#include "tests/fakes/temp_folder.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <fstream>
#include <mutex>
#include <thread>

namespace cv {
namespace {

using test::FakeSecretStore;

const std::string origin = "https://live.example";

Token token_for(std::string server, uint64_t expires_at)
{
    return Token{.token = "tok", .expires_at = expires_at, .name = "Ann", .server = std::move(server)};
}

TEST(SessionStore, OnlyATokenOfTheSameOriginThatHasNotExpiredIsTheSession)
{
    constexpr uint64_t now = 1'700'000'000'000;
    struct Case {
        const char* name;
        std::string secret;
        bool usable;
    };
    // The expiry is exclusive: with the clock at now, a token ending at now + 1 is usable and one
    // ending at now is not. Origins are compared as exact text, so a trailing slash or capitals
    // make another origin. The missing-field case expires well after now, so only the absent
    // server can rule it out.
    const Case cases[] = {
        {"valid", write_token(token_for(origin, now + 1)), true},
        {"expires this very millisecond", write_token(token_for(origin, now)), false},
        {"expired", write_token(token_for(origin, now - 1)), false},
        {"other origin", write_token(token_for("https://other.example", now + 1)), false},
        {"origin with a trailing slash", write_token(token_for(origin + "/", now + 1)), false},
        {"origin in capitals", write_token(token_for("https://LIVE.example", now + 1)), false},
        {"not json", "session", false},
        {"missing field", R"({"token":"tok","expiresAt":1800000000000,"name":"Ann"})", false},
        {"empty", "", false},
    };
    for (const auto& c : cases) {
        auto session = usable_session(c.secret, origin, now);
        EXPECT_EQ(session.has_value(), c.usable) << c.name;
        if (session) {
            EXPECT_EQ(*session, token_for(origin, now + 1)) << c.name;
        }
    }
}

class SessionStoreFiles : public ::testing::Test {
protected:
    // Leaves a session.json as found in data folders from before the credential store was used;
    // forget_session() has to remove it.
    void leave_legacy_file() { std::ofstream(data_dir / "session.json") << R"({"token":"old"})"; }

    test::TempFolder folder;
    const std::filesystem::path& data_dir = folder.path();
};

TEST_F(SessionStoreFiles, SavesTheTokenAsCompactJsonAndLoadsItBack)
{
    auto secrets = std::make_shared<FakeSecretStore>();
    SessionStore store(secrets, data_dir);
    // load_session() is given no time, so the token must end a minute ahead of the real clock to
    // stay usable during the test.
    auto token = token_for(origin, now_ms() + 60'000);
    ASSERT_TRUE(store.save_session(token));
    EXPECT_EQ(secrets->secret(), write_token(token));
    EXPECT_EQ(store.load_session(origin), token);
    EXPECT_EQ(store.load_session("https://other.example"), std::nullopt);
    // Nothing of the session is written to the data folder.
    EXPECT_TRUE(std::filesystem::is_empty(data_dir));
    // Loading another origin's session leaves it stored.
    EXPECT_EQ(secrets->secret(), write_token(token));
}

TEST_F(SessionStoreFiles, ForgettingRemovesTheSecretAndTheOldSessionFileEvenWhenTheStoreFails)
{
    auto secrets = std::make_shared<FakeSecretStore>();
    SessionStore store(secrets, data_dir);
    ASSERT_TRUE(store.save_session(token_for(origin, now_ms() + 60'000)));
    leave_legacy_file();
    store.forget_session();
    EXPECT_EQ(secrets->secret(), std::nullopt);
    EXPECT_FALSE(std::filesystem::exists(data_dir / "session.json"));

    // The secret cannot be deleted now, but the old file still has to go, and loading from a
    // failing store gives no session instead of an error.
    secrets->broken = true;
    leave_legacy_file();
    store.forget_session();
    EXPECT_FALSE(std::filesystem::exists(data_dir / "session.json"));
    EXPECT_EQ(store.load_session(origin), std::nullopt);
}

TEST_F(SessionStoreFiles, WithoutAUsableStoreNothingIsKept)
{
    auto broken = std::make_shared<FakeSecretStore>();
    broken->broken = true;
    auto saved = SessionStore(broken, data_dir).save_session(token_for(origin, now_ms() + 60'000));
    ASSERT_FALSE(saved);
    EXPECT_EQ(saved.error().message, "store unreachable");

    // A SessionStore built without arguments has no credential store: saving fails with its own
    // message, loading finds nothing, and neither falls back to a file.
    SessionStore none;
    auto unsaved = none.save_session(token_for(origin, now_ms() + 60'000));
    ASSERT_FALSE(unsaved);
    EXPECT_EQ(unsaved.error().message, "no credential store");
    EXPECT_EQ(none.load_session(origin), std::nullopt);
    EXPECT_TRUE(std::filesystem::is_empty(data_dir));
}

// A store whose writes wait until the test lets them through, as a store does while the
// system's keyring prompt is open; a write whose answer is "declined" fails.
class PromptedStore final : public SecretStore {
public:
    // Reads and deletes go straight through; only writes wait for the prompt.
    Result<std::optional<std::string>> read_secret() override { return inner.read_secret(); }
    Result<void> write_secret(std::string_view secret) override
    {
        std::unique_lock lock(mutex);
        ++writes_waiting;
        changed.notify_all();
        // Each write uses up one answer. Answers are counted, so one given before the write
        // arrives is kept, and the test need not know which thread gets there first.
        changed.wait(lock, [&] { return answers > 0; });
        --answers;
        --writes_waiting;
        if (declined)
            return fail("the prompt was dismissed");
        return inner.write_secret(secret);
    }
    Result<void> delete_secret() override { return inner.delete_secret(); }

    void answer_prompt(int writes = 1)
    {
        std::lock_guard lock(mutex);
        answers += writes;
        changed.notify_all();
    }
    // Returns once a write is blocked in the prompt, so what the test does next surely happens
    // during that write. It has no time limit and would hang if no write came.
    void wait_for_a_waiting_write()
    {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return writes_waiting > 0; });
    }

    FakeSecretStore inner;
    // Read by the writing thread, so change it only while no write is under way.
    bool declined = false;

private:
    std::mutex mutex;
    std::condition_variable changed;
    int answers = 0;
    int writes_waiting = 0;
};

// Collects failure reasons behind a lock, since the callback may run on another thread than the
// test. all() returns a copy, so the caller reads it without the lock.
struct Failures {
    void add(std::string reason)
    {
        std::lock_guard lock(mutex);
        reasons.push_back(std::move(reason));
    }
    std::vector<std::string> all()
    {
        std::lock_guard lock(mutex);
        return reasons;
    }
    std::mutex mutex;
    std::vector<std::string> reasons;
};

TEST_F(SessionStoreFiles, ABackgroundSaveWaitsForThePromptWithoutHoldingTheCallerUp)
{
    auto prompted = std::make_shared<PromptedStore>();
    SessionStore store(prompted, data_dir);
    Failures failures;
    auto token = token_for(origin, now_ms() + 60'000);
    // The callback refers to failures, which is destroyed before store, so the test has to wait
    // for its saves before it ends.
    store.save_session_in_background(token, [&](std::string reason) { failures.add(std::move(reason)); });
    prompted->wait_for_a_waiting_write();
    EXPECT_EQ(prompted->inner.secret(), std::nullopt);
    // The write is still blocked, so the wait must run out and report false.
    EXPECT_FALSE(store.wait_for_saves(std::chrono::milliseconds(50)));

    prompted->answer_prompt();
    EXPECT_TRUE(store.wait_for_saves(std::chrono::seconds(10)));
    EXPECT_EQ(prompted->inner.secret(), write_token(token));
    EXPECT_EQ(store.load_session(origin), token);
    EXPECT_TRUE(failures.all().empty());

    prompted->declined = true;
    store.save_session_in_background(token, [&](std::string reason) { failures.add(std::move(reason)); });
    prompted->answer_prompt();
    EXPECT_TRUE(store.wait_for_saves(std::chrono::seconds(10)));
    EXPECT_EQ(failures.all(), std::vector<std::string>{"the prompt was dismissed"});
}

TEST_F(SessionStoreFiles, AForgetWhileASaveWaitsLeavesNothingStoredAndALaterSaveWins)
{
    auto prompted = std::make_shared<PromptedStore>();
    SessionStore store(prompted, data_dir);
    auto ignore = [](std::string) {};

    store.save_session_in_background(token_for(origin, now_ms() + 60'000), ignore);
    prompted->wait_for_a_waiting_write();
    // Nothing is stored yet, so a delete at this moment finds nothing. The write goes through once
    // answered, and the store has to remove it again because the forget came later.
    store.forget_session();
    prompted->answer_prompt();
    EXPECT_TRUE(store.wait_for_saves(std::chrono::seconds(10)));
    EXPECT_EQ(prompted->inner.secret(), std::nullopt) << "the save that ended after the sign-out was taken back";

    auto first = token_for(origin, now_ms() + 60'000);
    auto second = first;
    second.token = "tok-2";
    store.save_session_in_background(first, ignore);
    prompted->wait_for_a_waiting_write();
    store.save_session_in_background(second, ignore);
    // One answer for each of the two saves; with a single one the second would stay blocked and
    // the wait would fail. The later token must be what remains.
    prompted->answer_prompt(2);
    EXPECT_TRUE(store.wait_for_saves(std::chrono::seconds(10)));
    EXPECT_EQ(prompted->inner.secret(), write_token(second));

    Failures failures;
    // There is no wait here: without a credential store the callback has to have run by the end of
    // this statement, when the temporary store is destroyed.
    SessionStore().save_session_in_background(first, [&](std::string reason) { failures.add(std::move(reason)); });
    EXPECT_EQ(failures.all(), std::vector<std::string>{"no credential store"});
}

} // namespace
} // namespace cv
