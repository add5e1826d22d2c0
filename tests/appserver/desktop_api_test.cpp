/*
 * Sends requests for the desktop's own endpoints straight to handle_request and compares the
 * answers, with fakes for the live server, the credential store, the browser and the updater.
 * Desktop builds the state around those fakes, and its ask() returns only when the session has
 * been saved, so a test can look into the store right after it. A sign-in lasts until the browser
 * comes back, so one of its two sides has to run on another thread. The installation of an update
 * starts after the answer, so its test has to wait for it.
 */
#include "appserver/router.h"

#include "tests/fakes/fake_browser.h"
#include "tests/fakes/fake_live_server.h"
#include "tests/fakes/fake_secret_store.h"
#include "tests/fakes/fake_sign_in.h"
#include "tests/fakes/temp_folder.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <fstream>
#include <future>
#include <mutex>
#include <thread>

using namespace cv;
using namespace std::chrono_literals;
using cv::test::FakeLiveServer;
using cv::test::FakeSecretStore;
using cv::test::FakeSignIn;

namespace {

const FakeLiveServer::Routes no_routes = [](httplib::Server&, FakeLiveServer&) {};

AppRequest request(std::string method, std::string path, std::string body = {})
{
    return AppRequest{.method = std::move(method), .path = std::move(path), .body = std::move(body)};
}

// The session belongs to the origin in its server field, and a state for another origin does not
// load it. Its expiry is late enough for it to be loaded; the test of expired sessions sets its
// own.
Token session_for(const std::string& origin, std::string token = "tok")
{
    return Token{.token = std::move(token), .expires_at = 4102444800000, .name = "Ann", .server = origin};
}

// A desktop state over the fake live server, with an opener that records its links (and
// hands them to `on_open` when set) and a credential store in memory.
struct Desktop {
    // Two Desktops given the same store act as two runs of the program: they share the kept
    // session but not the data folder or the memory.
    explicit Desktop(const std::string& origin, std::shared_ptr<FakeSecretStore> store = std::make_shared<FakeSecretStore>())
        : secrets(std::move(store))
    {
        // Built in the body and not in the initializer list, because the settings use data_dir,
        // which is declared after secrets. The opener captures this, so the object must stay where
        // it is; its mutex makes it neither copyable nor movable.
        state = new_desktop_state(DesktopSettings{.origin = origin, .cache_dir = data_dir / "cache", .data_dir = data_dir, .version = "0.2.26"},
            [](std::string_view) -> std::optional<AssetFile> { return std::nullopt; },
            [this](std::string_view url) -> Result<void> {
                std::function<Result<void>(const std::string&)> hand_over;
                {
                    // The callback is copied under the lock and called after its release, so it
                    // may block or call links() without a deadlock.
                    std::lock_guard lock(mutex);
                    opened.emplace_back(url);
                    hand_over = on_open;
                }
                // Without a callback the opening counts as a success.
                return hand_over ? hand_over(std::string(url)) : Result<void>();
            },
            secrets);
    }

    // The answer, once the credential store has what the request stored.
    AppResponse ask(std::string method, std::string name, std::string body = {})
    {
        auto answer = handle_request(state, request(std::move(method), "/__desktop/" + name, std::move(body)));
        // The session is written to the store in the background. Without this wait, a test could
        // read the store before the write has happened.
        EXPECT_TRUE(state->session_store.wait_for_saves(std::chrono::seconds(10)));
        return answer;
    }
    // Returns a copy made under the lock, as a sign-in on another thread may be adding a link.
    std::vector<std::string> links()
    {
        std::lock_guard lock(mutex);
        return opened;
    }
    // Signs in in memory only, without touching the credential store. A test that also wants the
    // session stored has to put it there itself.
    void hold_session(Token token)
    {
        std::unique_lock lock(state->session_lock);
        state->session = std::move(token);
    }

    std::shared_ptr<FakeSecretStore> secrets;
    test::TempFolder folder;
    // Refers to the path inside folder, so folder must stay declared above it.
    const std::filesystem::path& data_dir = folder.path();
    std::shared_ptr<DesktopState> state;
    std::mutex mutex;
    std::vector<std::string> opened;
    std::function<Result<void>(const std::string&)> on_open;
};

// Stands in for the updater. A test sets status and restart_result before it sends the request
// that uses them. The restarts are counted under a mutex, because restart_now is called after the
// answer, while the test is already waiting for it.
class FakeUpdateHook final : public UpdateHook {
public:
    std::optional<nlohmann::json> status;
    Result<void> restart_result;

    std::optional<nlohmann::json> update_status() override { return status; }
    Result<void> restart_now() override
    {
        std::lock_guard lock(mutex_);
        ++restarts_;
        changed_.notify_all();
        return restart_result;
    }
    void install_later() override { ++laters; }

    bool wait_for_restart(std::chrono::milliseconds within)
    {
        std::unique_lock lock(mutex_);
        // The condition looks at the count, so a restart that came before the wait is noticed as
        // well and cannot be missed.
        return changed_.wait_for(lock, within, [this] { return restarts_ > 0; });
    }
    int restarts()
    {
        std::lock_guard lock(mutex_);
        return restarts_;
    }

    std::atomic<int> laters{0};

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int restarts_ = 0;
};

// Compares the full set of headers, so a missing or an extra one fails too. The body is printed
// when the status differs, as it usually holds the reason.
void expect_json_answer(const AppResponse& answer, uint16_t status, std::string_view body)
{
    EXPECT_EQ(answer.status, status) << answer.body;
    EXPECT_EQ(answer.body, body);
    EXPECT_EQ(answer.headers, (Headers{{"Content-Type", "application/json"}, {"X-Content-Type-Options", "nosniff"}, {"Cache-Control", "no-store"}}));
}

} // namespace

TEST(DesktopApi, InfoTellsTheVersionTheServerAndWhoIsSignedIn)
{
    Desktop desktop("https://live.example");
    expect_json_answer(desktop.ask("GET", "info"), 200,
        R"({"artIndex":null,"bundled":0,"experimental":false,"name":null,"server":"https://live.example","signedIn":false,"version":"0.2.26"})");
    desktop.hold_session(session_for("https://live.example"));
    // The body sent with the request has no effect on the answer.
    expect_json_answer(desktop.ask("GET", "info", "ignored"), 200,
        R"({"artIndex":null,"bundled":0,"experimental":false,"name":"Ann","server":"https://live.example","signedIn":true,"version":"0.2.26"})");
}

TEST(DesktopApi, UnknownNamesAndMethodsAreNotFound)
{
    Desktop desktop("https://live.example");
    // Method and name must match exactly, including case and a trailing slash. A known name asked
    // with the wrong method gets the same 404 as an unknown one.
    const std::pair<const char*, const char*> asks[] = {
        {"GET", "sign-in"}, {"POST", "info"}, {"GET", ""}, {"GET", "Info"}, {"GET", "info/"}, {"HEAD", "info"},
        {"get", "info"}, {"GET", "stats/"}, {"POST", "update"}, {"GET", "update/restart"}, {"POST", "update/"}, {"PUT", "open"},
    };
    for (auto [method, name] : asks)
        expect_json_answer(desktop.ask(method, name), 404, R"({"error":"not found"})");
    // The PUT to open must not have opened anything.
    EXPECT_TRUE(desktop.links().empty());
}

TEST(DesktopApi, OpenAllowsWebLinksAndPathsOfTheLiveServer)
{
    struct Case {
        const char* origin;
        std::string body;
        uint16_t status;
        std::string answer;
        std::optional<std::string> opened;
    };
    const Case cases[] = {
        {"https://live.example", R"({"url":"/whats-new"})", 200, R"({"ok":true})", "https://live.example/whats-new"},
        {"https://live.example", R"({"url":"/"})", 200, R"({"ok":true})", "https://live.example/"},
        {"https://live.example", R"({"url":"https://discord.example/invite"})", 200, R"({"ok":true})", "https://discord.example/invite"},
        {"https://live.example", R"({"url":"//evil.example/x"})", 400, R"({"error":"only web links"})", std::nullopt},
        {"https://live.example", R"({"url":"mailto:someone@example.com"})", 400, R"({"error":"only web links"})", std::nullopt},
        {"https://live.example", R"({"url":"http://live.example/x"})", 400, R"({"error":"only web links"})", std::nullopt},
        {"https://live.example", R"({"url":"HTTPS://live.example/x"})", 400, R"({"error":"only web links"})", std::nullopt},
        {"https://live.example", R"({"url":""})", 400, R"({"error":"only web links"})", std::nullopt},
        {"http://127.0.0.1:7000", R"({"url":"http://127.0.0.1:7000/guide"})", 200, R"({"ok":true})", "http://127.0.0.1:7000/guide"},
        {"http://127.0.0.1:7000", R"({"url":"http://127.0.0.1:70001/x"})", 400, R"({"error":"only web links"})", std::nullopt},
        {"http://127.0.0.1:7000", R"({"url":"http://127.0.0.1:7000"})", 400, R"({"error":"only web links"})", std::nullopt},
        {"http://127.0.0.1:7000", R"({"url":"/guide"})", 200, R"({"ok":true})", "http://127.0.0.1:7000/guide"},
        {"https://live.example", "not json", 400, R"({"error":"bad request"})", std::nullopt},
        {"https://live.example", R"({"url":5})", 400, R"({"error":"bad request"})", std::nullopt},
        {"https://live.example", R"({})", 400, R"({"error":"bad request"})", std::nullopt},
        {"https://live.example", "", 400, R"({"error":"bad request"})", std::nullopt},
    };
    for (const auto& c : cases) {
        // A new Desktop for each case, so that the list of links holds only what this case opened.
        Desktop desktop(c.origin);
        expect_json_answer(desktop.ask("POST", "open", c.body), c.status, c.answer);
        EXPECT_EQ(desktop.links(), c.opened ? std::vector<std::string>{*c.opened} : std::vector<std::string>{}) << c.body;
    }

    Desktop failing("https://live.example");
    // An error from the opener becomes the answer's message, with status 500.
    failing.on_open = [](const std::string&) -> Result<void> { return fail("Could not open the browser: gone"); };
    expect_json_answer(failing.ask("POST", "open", R"({"url":"/x"})"), 500, R"({"error":"Could not open the browser: gone"})");
}

TEST(DesktopApi, WsUrlTurnsTheSessionIntoATicketUrl)
{
    FakeLiveServer live([&](httplib::Server& server, FakeLiveServer&) {
        // The token of the session picks the behaviour of the server: one gets a ticket, one an
        // error, one an answer without the ticket field, and any other a refusal.
        server.Post("/auth/desktop/ws-ticket", [&](const httplib::Request& request, httplib::Response& response) {
            auto bearer = request.get_header_value("Authorization");
            if (bearer == "Bearer good")
                response.set_content(R"({"ticket":"a+b/c=d%2F"})", "application/json");
            else if (bearer == "Bearer broken")
                response.status = 500;
            else if (bearer == "Bearer garbled")
                response.set_content(R"({"tick":"x"})", "application/json");
            else
                response.status = 401;
        });
    });
    Desktop desktop(live.origin());
    // Without a session the live server is not asked at all; the count of one request further down
    // includes this call.
    expect_json_answer(desktop.ask("POST", "ws-url"), 401, R"({"error":"Sign in with Discord first."})");

    desktop.hold_session(session_for(live.origin(), "good"));
    auto port = live.origin().substr(std::string("http://127.0.0.1:").size());
    // An http origin gives a ws address. The ticket goes into the query just as the server sent
    // it: its plus, slash and percent signs are not escaped again.
    expect_json_answer(desktop.ask("POST", "ws-url", "ignored"), 200, R"({"url":"ws://127.0.0.1:)" + port + R"(/ws?wst=a+b/c=d%2F"})");
    auto sent = live.requests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].method, "POST");
    EXPECT_EQ(sent[0].body, "");
    // The request has no body but still states its length as 0.
    EXPECT_EQ(sent[0].header("Content-Length"), "0");

    // A server error and an answer that makes no sense both give 502 and leave the session alone,
    // since neither says that the session is bad.
    desktop.hold_session(session_for(live.origin(), "broken"));
    expect_json_answer(desktop.ask("POST", "ws-url"), 502, R"({"error":"The game server is not reachable (500)."})");
    desktop.hold_session(session_for(live.origin(), "garbled"));
    expect_json_answer(desktop.ask("POST", "ws-url"), 502, R"({"error":"The server's answer was not understood."})");
    EXPECT_TRUE(session_token(*desktop.state));

    desktop.hold_session(session_for(live.origin(), "refused"));
    // hold_session fills the memory only, so the store gets its copy here. The 401 that follows
    // must clear both places, or the next start would load the refused session again.
    desktop.secrets->put(write_token(session_for(live.origin(), "refused")));
    expect_json_answer(desktop.ask("POST", "ws-url"), 401, R"({"error":"Your sign-in expired; sign in again."})");
    EXPECT_FALSE(session_token(*desktop.state));
    EXPECT_EQ(desktop.secrets->secret(), std::nullopt);

    Desktop offline(test::unreachable_origin());
    offline.hold_session(session_for(offline.state->settings.origin));
    auto answer = offline.ask("POST", "ws-url");
    EXPECT_EQ(answer.status, 502);
    // The text in the brackets depends on how the connection fails, so only the beginning is
    // compared.
    EXPECT_TRUE(answer.body.starts_with(R"({"error":"The game server is not reachable ()")) << answer.body;
    // A server that cannot be reached does not end the session either.
    EXPECT_TRUE(session_token(*offline.state));
}

// A sign-in through the browser keeps the session in the store and in memory; ws-url then
// works with it, and sign-out revokes and forgets it.
TEST(DesktopApi, SignInWsUrlAndSignOutAgainstTheLiveServer)
{
    FakeSignIn sign_in;
    FakeLiveServer live([&](httplib::Server& server, FakeLiveServer&) { sign_in.add_routes(server); });
    Desktop desktop(live.origin());
    std::thread browser;
    // The sign-in request stays open until the browser comes back, so the link is followed on a
    // thread of its own and the opener returns at once. The thread copies url, as it may outlive
    // the call.
    desktop.on_open = [&](const std::string& url) -> Result<void> {
        browser = std::thread([url] { test::follow_start_url(url); });
        return {};
    };
    // A session file that already lies in the data folder; it must be gone after the sign-out.
    std::ofstream(desktop.data_dir / "session.json") << "{}";

    expect_json_answer(desktop.ask("POST", "sign-in", "ignored"), 200, R"({"name":"Tester"})");
    browser.join();
    EXPECT_EQ(sign_in.good_exchanges(), 1);
    auto token = session_for(live.origin(), "session-1");
    token.name = "Tester";
    // The whole stored text is compared, so the expiry and the origin must be right as well as the
    // token and the name.
    EXPECT_EQ(desktop.secrets->secret(), write_token(token));
    EXPECT_EQ(session_token(*desktop.state), "session-1");
    EXPECT_FALSE(desktop.state->sign_in_open);

    auto port = live.origin().substr(std::string("http://127.0.0.1:").size());
    expect_json_answer(desktop.ask("POST", "ws-url"), 200, R"({"url":"ws://127.0.0.1:)" + port + R"(/ws?wst=wst-1"})");

    // The next start finds the session in the store.
    Desktop next_start(live.origin(), desktop.secrets);
    // The new Desktop has its own empty data folder, so the session can only have come from the
    // shared store.
    EXPECT_EQ(session_token(*next_start.state), "session-1");

    expect_json_answer(desktop.ask("POST", "sign-out"), 200, R"({"ok":true})");
    EXPECT_TRUE(sign_in.revoked("session-1"));
    EXPECT_FALSE(session_token(*desktop.state));
    EXPECT_EQ(desktop.secrets->secret(), std::nullopt);
    EXPECT_FALSE(std::filesystem::exists(desktop.data_dir / "session.json"));
    expect_json_answer(desktop.ask("POST", "ws-url"), 401, R"({"error":"Sign in with Discord first."})");

    // Signing out with nobody signed in succeeds, but there is no token to revoke, so the count
    // stays at one.
    expect_json_answer(desktop.ask("POST", "sign-out"), 200, R"({"ok":true})");
    EXPECT_EQ(sign_in.revocations(), 1);
}

TEST(DesktopApi, ASessionThatCannotBeStoredIsLoggedWithoutTheTokenAndKeptForTheRun)
{
    FakeSignIn sign_in;
    FakeLiveServer live([&](httplib::Server& server, FakeLiveServer&) { sign_in.add_routes(server); });
    auto broken = std::make_shared<FakeSecretStore>();
    broken->broken = true;
    Desktop desktop(live.origin(), broken);
    std::thread browser;
    desktop.on_open = [&](const std::string& url) -> Result<void> {
        browser = std::thread([url] { test::follow_start_url(url); });
        return {};
    };

    // The capture starts before the request, as the message is written while the session is being
    // saved. ask() waits for that save, so the text is complete when it is read.
    testing::internal::CaptureStderr();
    auto answer = desktop.ask("POST", "sign-in");
    browser.join();
    auto logged = testing::internal::GetCapturedStderr();

    expect_json_answer(answer, 200, R"({"name":"Tester"})");
    EXPECT_EQ(logged, "[cv-desktop] token not kept: store unreachable\n");
    // Only the storing failed. The session still works from memory until the program ends.
    EXPECT_EQ(session_token(*desktop.state), "session-1");
    // Stated apart from the exact text above, so that this rule still holds if the wording of the
    // message changes.
    EXPECT_EQ(logged.find("session-1"), std::string::npos);
}

TEST(DesktopApi, OneSignInAtATimeAndFailuresComeBackAsTheirMessage)
{
    FakeSignIn sign_in;
    FakeLiveServer live([&](httplib::Server& server, FakeLiveServer&) { sign_in.add_routes(server); });
    Desktop desktop(live.origin());
    // Brings the link out of the first request's thread. It can be set only once, so a second
    // sign-in that reached the opener would throw here; the callback is replaced before the next
    // one is let through.
    std::promise<std::string> start_url;
    desktop.on_open = [&](const std::string& url) -> Result<void> {
        start_url.set_value(url);
        return {};
    };

    auto first = std::async(std::launch::async, [&] { return desktop.ask("POST", "sign-in"); });
    // Waits until the first sign-in has opened its link. Only then is it certain that the next
    // request meets one that is still open.
    auto url = start_url.get_future().get();
    expect_json_answer(desktop.ask("POST", "sign-in"), 409, R"({"error":"A sign-in is already open in your browser."})");
    EXPECT_EQ(desktop.links().size(), 1u);

    auto port = test::start_url_port(url);
    // Plays the browser coming back with a cancelled sign-in, which lets the first request finish.
    test::send_raw(port, "GET /captured?error=cancelled HTTP/1.1\r\n\r\n", 5s);
    expect_json_answer(first.get(), 400, R"({"error":"Discord sign-in was cancelled."})");
    EXPECT_FALSE(session_token(*desktop.state));
    EXPECT_EQ(desktop.secrets->secret(), std::nullopt);

    // After the first has ended a new sign-in is accepted.
    desktop.on_open = [](const std::string&) -> Result<void> { return fail("Could not open the browser: none"); };
    // An opener that fails ends the sign-in with status 400.
    expect_json_answer(desktop.ask("POST", "sign-in"), 400, R"({"error":"Could not open the browser: none"})");
    // Every way out has to clear this flag; if it stayed set, each later sign-in would get the
    // 409.
    EXPECT_FALSE(desktop.state->sign_in_open);
}

TEST(DesktopApi, TheStoredSessionIsLoadedOnlyForItsOriginAndBeforeItExpires)
{
    auto store = std::make_shared<FakeSecretStore>();
    store->put(write_token(session_for("https://live.example", "kept")));
    // The temporary Desktop lives until the end of the whole expression, so its state is still
    // there while the token is read.
    EXPECT_EQ(session_token(*Desktop("https://live.example", store).state), "kept");
    EXPECT_EQ(session_token(*Desktop("https://other.example", store).state), std::nullopt);
    // Not loaded elsewhere, but not deleted either.
    EXPECT_EQ(session_token(*Desktop("https://live.example", store).state), "kept");

    auto expired = session_for("https://live.example", "old");
    // An expiry of 1 has long passed, while the origin matches, so the time alone keeps the
    // session from loading.
    expired.expires_at = 1;
    store->put(write_token(expired));
    EXPECT_EQ(session_token(*Desktop("https://live.example", store).state), std::nullopt);
}

TEST(DesktopApi, SignOutThroughThePageForgetsTheSessionWithTheServerUnreachable)
{
    Desktop desktop(test::unreachable_origin());
    desktop.hold_session(session_for(desktop.state->settings.origin));
    desktop.secrets->put(write_token(session_for(desktop.state->settings.origin)));
    std::ofstream(desktop.data_dir / "session.json") << "{}";
    // The page's own logout path and the desktop's endpoint must act alike. The second round
    // starts with no session left, so it also shows that signing out twice does no harm.
    for (auto path : {"/auth/logout", "/__desktop/sign-out"}) {
        // Called without ask(), which would add its prefix and then wait for the saves. The secret
        // must therefore be gone from the store by the time the answer is here.
        auto answer = handle_request(desktop.state, request("POST", path));
        expect_json_answer(answer, 200, R"({"ok":true})");
        EXPECT_FALSE(session_token(*desktop.state)) << path;
        EXPECT_EQ(desktop.secrets->secret(), std::nullopt) << path;
        EXPECT_FALSE(std::filesystem::exists(desktop.data_dir / "session.json")) << path;
    }
}

TEST(DesktopApi, UpdatesAreOffWithoutAHook)
{
    Desktop desktop("https://live.example");
    expect_json_answer(desktop.ask("GET", "update"), 200, R"({"current":"0.2.26","state":"off"})");
    // Putting off an update that does not exist is accepted, while a restart without a hook is not
    // found.
    expect_json_answer(desktop.ask("POST", "update/later"), 200, R"({"ok":true})");
    expect_json_answer(desktop.ask("POST", "update/restart"), 404, R"({"error":"No update here."})");
}

TEST(DesktopApi, UpdateRequestsGoThroughTheHook)
{
    Desktop desktop("https://live.example");
    auto hook = std::make_shared<FakeUpdateHook>();
    set_update_hook(*desktop.state, hook);

    // A hook that has no status yet gives the same answer as no hook at all.
    expect_json_answer(desktop.ask("GET", "update"), 200, R"({"current":"0.2.26","state":"off"})");
    // The status of the hook is passed on as it is, with its own fields.
    hook->status = nlohmann::json{{"state", "downloading"}, {"current", "0.2.26"}, {"version", "0.3.0"}};
    expect_json_answer(desktop.ask("GET", "update"), 200, R"({"current":"0.2.26","state":"downloading","version":"0.3.0"})");

    expect_json_answer(desktop.ask("POST", "update/later"), 200, R"({"ok":true})");
    EXPECT_EQ(hook->laters, 1);

    // Only an object whose state is exactly "ready" allows a restart. Another state, a capital
    // letter, a bare string and an empty object are all refused before the hook is called.
    for (auto status : {nlohmann::json{{"state", "downloading"}}, nlohmann::json{{"state", "Ready"}}, nlohmann::json("ready"), nlohmann::json::object()}) {
        hook->status = status;
        expect_json_answer(desktop.ask("POST", "update/restart"), 409, R"({"error":"No update is ready yet."})");
    }
    // With a hook but no status the answer is 409, not the 404 given when there is no hook.
    hook->status.reset();
    expect_json_answer(desktop.ask("POST", "update/restart"), 409, R"({"error":"No update is ready yet."})");
    EXPECT_EQ(hook->restarts(), 0);

    hook->status = nlohmann::json{{"state", "ready"}, {"version", "0.3.0"}};
    // The result is known only after the page has its answer, so a failure can show up only in the
    // log.
    hook->restart_result = fail("installer missing");
    testing::internal::CaptureStderr();
    expect_json_answer(desktop.ask("POST", "update/restart"), 202, R"({"ok":true})");
    // The page has its answer before the install begins.
    EXPECT_EQ(hook->restarts(), 0);
    EXPECT_TRUE(hook->wait_for_restart(10s));
    // The wait above ends as soon as the hook has counted the call. The message is written after
    // the hook returns, so it needs a moment more before the capture is read.
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "[cv-desktop] update not installed: installer missing\n");
}
