#include "signin/session_store.h"

#include "base/clock.h"
#include "tests/fakes/fake_secret_store.h"
#include "tests/fakes/temp_folder.h"

#include <gtest/gtest.h>

#include <fstream>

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
    void leave_legacy_file() { std::ofstream(data_dir / "session.json") << R"({"token":"old"})"; }

    test::TempFolder folder;
    const std::filesystem::path& data_dir = folder.path();
};

TEST_F(SessionStoreFiles, SavesTheTokenAsCompactJsonAndLoadsItBack)
{
    auto secrets = std::make_shared<FakeSecretStore>();
    SessionStore store(secrets, data_dir);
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

    SessionStore none;
    auto unsaved = none.save_session(token_for(origin, now_ms() + 60'000));
    ASSERT_FALSE(unsaved);
    EXPECT_EQ(unsaved.error().message, "no credential store");
    EXPECT_EQ(none.load_session(origin), std::nullopt);
    EXPECT_TRUE(std::filesystem::is_empty(data_dir));
}

} // namespace
} // namespace cv
