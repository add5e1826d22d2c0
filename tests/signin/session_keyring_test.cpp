// The session store on a real Secret Service. Run through with_keyring.sh (a private bus and
// keyring) or without_session_bus.sh; each suite refuses to run anywhere else, so it never
// touches the user's own credential store.

#include "appserver/router.h"
#include "platform/secret_service.h"
#include "signin/session_store.h"
#include "tests/fakes/fake_browser.h"
#include "tests/fakes/fake_live_server.h"
#include "tests/fakes/fake_sign_in.h"

#include <gtest/gtest.h>
#include <libsecret/secret.h>

#include <cstdlib>
#include <fstream>
#include <thread>

using namespace cv;
using namespace std::chrono_literals;
using cv::test::FakeLiveServer;
using cv::test::FakeSignIn;

namespace {

// A variable that is present but empty counts as set.
bool set(const char* name)
{
    return std::getenv(name) != nullptr;
}

// A program start: a desktop state over the live server with the real session store, its
// opener playing the browser.
struct Start {
    // Builds the state as a program start would. What one Start hands to the next is the data
    // folder and the credential store, so a stored session that is still usable makes the new
    // state signed in from the beginning.
    explicit Start(const std::string& origin, const std::filesystem::path& data_dir)
    {
        state = new_desktop_state(DesktopSettings{.origin = origin, .cache_dir = data_dir / "cache", .data_dir = data_dir, .version = "0.2.26"},
            [](std::string_view) -> std::optional<AssetFile> { return std::nullopt; },
            [this](std::string_view url) -> Result<void> {
                // The browser gets its own thread so the opener can return while the sign-in is
                // still going on, and its own copy of the URL, since the view may not outlive the
                // call. Assigning over a thread that is still joinable would end the program, so
                // answer_to() joins it before another request can open a link.
                browser = std::thread([url = std::string(url)] { test::follow_start_url(url); });
                return {};
            },
            session_secret_service());
    }
    ~Start()
    {
        // Destroying a joinable std::thread ends the program, so a browser that answer_to() did
        // not join is joined here.
        if (browser.joinable())
            browser.join();
    }
    // The answer, once the sign-in's browser is done; the session is then still being stored.
    AppResponse answer_to(std::string method, std::string name)
    {
        auto answer = handle_request(state, AppRequest{.method = std::move(method), .path = "/__desktop/" + name});
        if (browser.joinable())
            browser.join();
        return answer;
    }
    // The answer, once the credential store has what the request stored.
    AppResponse ask(std::string method, std::string name)
    {
        auto answer = answer_to(std::move(method), std::move(name));
        // A failed wait is reported but does not stop the test, so the caller still gets the
        // answer to check.
        EXPECT_TRUE(state->session_store.wait_for_saves(60s));
        return answer;
    }

    std::shared_ptr<DesktopState> state;
    std::thread browser;
};

class KeyringTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A path cannot be built from the null that getenv() returns for an unset variable, so
        // that case becomes an empty path.
        home = std::getenv("HOME") ? std::getenv("HOME") : "";
        data_dir = home / "data";
        std::filesystem::create_directories(data_dir);
    }
    // Whether any file under HOME holds the text as it stands.
    bool written_in_plain(const std::string& text)
    {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(home)) {
            if (!entry.is_regular_file())
                continue;
            // Reads whole files as bytes, so the text is also found inside a binary keyring file,
            // but not when it is encrypted or encoded there.
            std::ifstream in(entry.path(), std::ios::binary);
            std::string bytes((std::istreambuf_iterator<char>(in)), {});
            if (bytes.find(text) != std::string::npos)
                return true;
        }
        return false;
    }

    std::filesystem::path home;
    std::filesystem::path data_dir;
    FakeSignIn sign_in;
    // The routes use sign_in, so it is declared before the server: it exists when they are added
    // and is destroyed only after the server's thread has been joined.
    FakeLiveServer live{[this](httplib::Server& server, FakeLiveServer&) { sign_in.add_routes(server); }};
};

class KeyringStore : public KeyringTest {
protected:
    void SetUp() override
    {
        // The skip returns from SetUp() here, so no folder is created under HOME, and the test
        // body does not run.
        if (!set("CV_TEST_PRIVATE_KEYRING"))
            GTEST_SKIP() << "needs the private keyring of with_keyring.sh";
        KeyringTest::SetUp();
    }
};

class PromptingKeyring : public KeyringTest {
protected:
    void SetUp() override
    {
        if (!set("CV_TEST_PROMPTING_KEYRING"))
            GTEST_SKIP() << "needs the prompting fake keyring of with_keyring.sh --prompting";
        KeyringTest::SetUp();
    }
    // Gives an empty string while the file does not exist, which the test takes as nothing stored
    // yet. CV_TEST_STORED_FILE has to be set.
    std::string stored() const
    {
        std::ifstream in(std::getenv("CV_TEST_STORED_FILE"), std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), {});
    }
};

class NoKeyring : public KeyringTest {
protected:
    void SetUp() override
    {
        // The marker alone is not enough: with a bus address in the environment a real keyring
        // could still be reached.
        if (!set("CV_TEST_NO_SESSION_BUS") || set("DBUS_SESSION_BUS_ADDRESS"))
            GTEST_SKIP() << "needs the bus-less environment of without_session_bus.sh";
        KeyringTest::SetUp();
    }
};

// The attributes the item carries, looked up as another program would, under its own schema name.
std::optional<std::string> stored_under_attributes()
{
    // The flag leaves the schema name out of the search, so the item is matched by its two
    // attributes alone. The null entry ends the attribute list.
    static const SecretSchema other_program = {
        "org.example.Other", SECRET_SCHEMA_DONT_MATCH_NAME,
        {{"service", SECRET_SCHEMA_ATTRIBUTE_STRING}, {"account", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}}};
    GError* error = nullptr;
    // A lookup that fails and one that finds nothing both return null and end as nullopt. The last
    // nullptr ends the attribute pairs.
    gchar* secret = secret_password_lookup_sync(&other_program, nullptr, &error, "service", "Corvantis", "account", "desktop-session", nullptr);
    g_clear_error(&error);
    if (!secret)
        return std::nullopt;
    std::string text = secret;
    secret_password_free(secret);
    return text;
}

} // namespace

TEST_F(KeyringStore, TheItemIsWrittenReplacedReadAndDeleted)
{
    auto item = secret_service_item("Corvantis", "desktop-session", "Corvantis desktop session");
    // A read error is reported here and then treated as no secret, so the comparisons below have a
    // value to work with.
    auto read = [&] {
        auto secret = item->read_secret();
        EXPECT_TRUE(secret) << secret.error().message;
        return secret.value_or(std::nullopt);
    };
    // Clears what an earlier test may have left in the shared keyring, so the first read is sure
    // to find nothing.
    ASSERT_TRUE(item->delete_secret());
    EXPECT_EQ(read(), std::nullopt);
    ASSERT_TRUE(item->write_secret("first"));
    // The second write must replace the item, not add another with the same attributes.
    ASSERT_TRUE(item->write_secret("second"));
    EXPECT_EQ(read(), "second");
    EXPECT_EQ(stored_under_attributes(), "second");
    ASSERT_TRUE(item->delete_secret());
    EXPECT_EQ(read(), std::nullopt);
    // Deleting an item that is already gone counts as success.
    EXPECT_TRUE(item->delete_secret());
}

TEST_F(KeyringStore, ASignedInSessionOutlivesTheStartForItsOriginOnly)
{
    {
        Start first(live.origin(), data_dir);
        // A session that cannot be stored is logged to stderr while the sign-in still answers 200,
        // so the empty capture is what shows the save worked. ask() waits for the save before the
        // capture ends.
        testing::internal::CaptureStderr();
        auto answer = first.ask("POST", "sign-in");
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        ASSERT_EQ(answer.status, 200) << answer.body;
        EXPECT_EQ(answer.body, R"({"name":"Tester"})");
    }
    auto token = Token{.token = "session-1", .expires_at = sign_in.expires_at, .name = "Tester", .server = live.origin()};
    EXPECT_EQ(stored_under_attributes(), write_token(token));
    EXPECT_FALSE(written_in_plain("session-1"));

    // The next start is signed in and can get a ticket.
    {
        Start next(live.origin(), data_dir);
        EXPECT_EQ(session_token(*next.state), "session-1");
        EXPECT_EQ(next.ask("POST", "ws-url").status, 200);
    }
    // A start against another live server is not, and leaves the session stored.
    EXPECT_EQ(session_token(*Start(test::unreachable_origin(), data_dir).state), std::nullopt);
    // The temporary Start lives until the comparison is done, so its state is still there when
    // session_token() reads it.
    EXPECT_EQ(session_token(*Start(live.origin(), data_dir).state), "session-1");

    // An expired session is not loaded.
    auto expired = token;
    // Expiry is in milliseconds since 1970, so 1000 is long past. The item is written directly,
    // since no sign-in here would give such a token.
    expired.expires_at = 1000;
    ASSERT_TRUE(session_secret_service()->write_secret(write_token(expired)));
    EXPECT_EQ(session_token(*Start(live.origin(), data_dir).state), std::nullopt);

    // Sign-out forgets it, with the old session file.
    ASSERT_TRUE(session_secret_service()->write_secret(write_token(token)));
    std::ofstream(data_dir / "session.json") << "{}";
    {
        Start last(live.origin(), data_dir);
        // Shows the session was loaded before the sign-out, so its absence afterwards is the work
        // of the sign-out.
        ASSERT_EQ(session_token(*last.state), "session-1");
        EXPECT_EQ(last.ask("POST", "sign-out").status, 200);
    }
    EXPECT_TRUE(sign_in.revoked("session-1"));
    EXPECT_EQ(stored_under_attributes(), std::nullopt);
    EXPECT_FALSE(std::filesystem::exists(data_dir / "session.json"));
    EXPECT_EQ(session_token(*Start(live.origin(), data_dir).state), std::nullopt);
}

TEST_F(KeyringStore, ARefusedTicketForgetsTheStoredSession)
{
    {
        Start first(live.origin(), data_dir);
        ASSERT_EQ(first.ask("POST", "sign-in").status, 200);
        // Only the server ends the session; the stored expiry is unchanged. The app therefore
        // learns of it from the refused ticket and has to delete the item then, or the next start
        // would load it again.
        sign_in.expire("session-1");
        EXPECT_EQ(first.ask("POST", "ws-url").body, R"({"error":"Your sign-in expired; sign in again."})");
    }
    EXPECT_EQ(stored_under_attributes(), std::nullopt);
    EXPECT_EQ(session_token(*Start(live.origin(), data_dir).state), std::nullopt);
}

TEST_F(PromptingKeyring, TheSignInAnswersAtOnceAndTheSessionIsStoredWhenTheUserAnswersThePrompt)
{
    {
        Start first(live.origin(), data_dir);
        testing::internal::CaptureStderr();
        // Uses answer_to(), because ask() would wait for the store and hide whether the sign-in
        // had waited for the prompt.
        auto answer = first.answer_to("POST", "sign-in");
        EXPECT_EQ(stored(), "") << "the sign-in answered while the prompt was still open";
        ASSERT_EQ(answer.status, 200) << answer.body;
        EXPECT_EQ(answer.body, R"({"name":"Tester"})");
        EXPECT_EQ(session_token(*first.state), "session-1");
        // The ticket comes from the session held in memory, as nothing has been stored yet.
        EXPECT_EQ(first.answer_to("POST", "ws-url").status, 200) << "the session works meanwhile";

        // The capture ends only after this wait, so a failure logged late by the background save
        // would still show up.
        EXPECT_TRUE(first.state->session_store.wait_for_saves(60s));
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "no deadline cut the store short";
    }
    auto token = Token{.token = "session-1", .expires_at = sign_in.expires_at, .name = "Tester", .server = live.origin()};
    EXPECT_EQ(stored(), write_token(token) + "\n");
    EXPECT_EQ(session_token(*Start(live.origin(), data_dir).state), "session-1") << "the next start is signed in";
}

TEST_F(NoKeyring, TheSessionLastsForTheRunOnly)
{
    {
        Start only(live.origin(), data_dir);
        testing::internal::CaptureStderr();
        auto answer = only.ask("POST", "sign-in");
        // ask() has already waited for the save to end, so the failure is in the capture by now.
        auto logged = testing::internal::GetCapturedStderr();
        ASSERT_EQ(answer.status, 200) << answer.body;
        EXPECT_EQ(answer.body, R"({"name":"Tester"})");
        EXPECT_TRUE(logged.starts_with("[cv-desktop] token not kept: ")) << logged;
        // The literal is the prefix and the newline with nothing between them, so a longer log
        // must hold a reason.
        EXPECT_GT(logged.size(), std::string("[cv-desktop] token not kept: \n").size()) << "the reason follows";
        EXPECT_EQ(logged.find("session-1"), std::string::npos);
        EXPECT_EQ(std::count(logged.begin(), logged.end(), '\n'), 1);

        // The failed save costs only the stored copy; the running state stays signed in and still
        // gets tickets.
        EXPECT_EQ(session_token(*only.state), "session-1");
        auto info = only.ask("GET", "info");
        EXPECT_NE(info.body.find(R"("signedIn":true)"), std::string::npos) << info.body;
        EXPECT_EQ(only.ask("POST", "ws-url").status, 200);
    }
    EXPECT_FALSE(written_in_plain("session-1"));
    EXPECT_EQ(session_token(*Start(live.origin(), data_dir).state), std::nullopt);
}
