/*
 * Runs the whole browser sign-in against a fake live server, with a scripted browser in place of a
 * real one. sign_in_via_browser hands a start URL to the opener; the script reads the port from it
 * and connects to the local listener, either by following the server's redirect or by sending raw
 * bytes. The code from that callback is then exchanged for a token at the server. The tests
 * compare exact replies, error messages, time limits and what becomes of the port afterwards.
 * Results written by the browser's thread may be read once that thread has been joined.
 */
#include "signin/browser_sign_in.h"

#include "signin/loopback_listener.h"
#include "signin/sign_in_callback.h"
#include "tests/fakes/fake_browser.h"
#include "tests/fakes/fake_sign_in.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <arpa/inet.h>
#include <functional>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace cv {
namespace {

using namespace std::chrono_literals;
using test::FakeLiveServer;
using test::FakeSignIn;
using test::RawReply;

// Replies are compared byte for byte, so a header that is added, dropped or moved makes the tests
// fail.
const std::string not_found_reply =
    "HTTP/1.1 404 Not Found\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: 0\r\n"
    "Cache-Control: no-store\r\nReferrer-Policy: no-referrer\r\nConnection: close\r\n\r\n";

std::string page_reply(std::string_view page)
{
    return "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: " + std::to_string(page.size()) +
        "\r\nCache-Control: no-store\r\nReferrer-Policy: no-referrer\r\nConnection: close\r\n\r\n" + std::string(page);
}

std::string request_with_line(std::string_view line)
{
    // The blank line at the end completes the request head; the tests that need an unfinished line
    // build their bytes without this helper.
    return std::string(line) + "\r\nHost: 127.0.0.1\r\nAccept: */*\r\n\r\n";
}

// Plays the browser on a thread of its own once the sign-in opens the start URL.
class ScriptedBrowser {
public:
    using Script = std::function<void(const std::string& start_url)>;

    explicit ScriptedBrowser(Script script) : script_(std::move(script)) {}
    // Destroying a thread that is still joinable ends the process. Joining here covers tests that
    // leave early through a failed ASSERT.
    ~ScriptedBrowser() { finish(); }

    LinkOpener opener()
    {
        // The lambda keeps a pointer to this object, so the browser has to outlive the sign-in
        // call. It returns as soon as the thread runs, because the script waits for replies from
        // the listener while the calling thread carries on with the sign-in.
        return [this](std::string_view url) -> Result<void> {
            start_url = std::string(url);
            // The thread receives its own copies of the script and the URL.
            thread_ = std::thread(script_, start_url);
            return {};
        };
    }
    void finish()
    {
        // After the first join the thread is no longer joinable, so a second call, such as the one
        // from the destructor, does nothing.
        if (thread_.joinable())
            thread_.join();
    }

    std::string start_url;

private:
    Script script_;
    std::thread thread_;
};

struct SignInRun {
    // Declared before the server, whose routes refer to it: it is built first and destroyed last.
    FakeSignIn sign_in;
    // The lambda holds the address of this struct, so a SignInRun has to stay where it was
    // created.
    FakeLiveServer live{[this](httplib::Server& server, FakeLiveServer&) { sign_in.add_routes(server); }};
};

// Limits for tests in which the browser answers at once; they are there to stop a hang and should
// not be reached.
const SignInTimes quick{.whole = 10s, .per_connection = 5s};

TEST(BrowserSignIn, OpensTheStartPageWithTheListenersPortAndTheChallenge)
{
    SignInRun run;
    ScriptedBrowser browser([](const std::string& url) { test::follow_start_url(url); });
    auto token = sign_in_via_browser(run.live.origin(), browser.opener(), quick);
    browser.finish();

    ASSERT_TRUE(token) << token.error().message;
    EXPECT_EQ(*token, (Token{.token = "session-1", .expires_at = 4102444800000, .name = "Tester", .server = run.live.origin()}));
    EXPECT_EQ(run.sign_in.good_exchanges(), 1);
    auto port = test::query_value(browser.start_url, "port");
    auto challenge = test::query_value(browser.start_url, "challenge");
    // The URL is put together again from its own port and challenge, so an extra parameter or
    // another order would fail.
    EXPECT_EQ(browser.start_url, run.live.origin() + "/auth/desktop/start?port=" + port + "&challenge=" + challenge);
    EXPECT_GT(std::stoi(port), 0);
    // The challenge is a SHA-256 hash of 32 bytes in base64url without padding: 256 bits at 6 bits
    // per character round up to 43.
    EXPECT_EQ(challenge.size(), 43u);
}

// Each case: requests the browser makes first (each answered 404, the sign-in waiting on),
// then its return to "/captured", either from the live server's redirect or as given.
struct CallbackCase {
    const char* name;
    std::vector<std::string_view> ignored_lines;
    std::string_view callback_line; // empty: follow the start URL
    std::string_view page;
    // Empty when the sign-in is expected to yield a token; otherwise the exact error message.
    std::optional<std::string_view> failure;
};

// The first four rows send requests that must not end the wait: another path, another method, a
// trailing slash, a line without a target, and a method in lower case. In the last row the
// callback has both a code and an error: the browser gets the signed-in page, while the caller
// gets the cancelled message.
const CallbackCase callback_cases[] = {
    {"site icon first", {"GET /favicon.ico HTTP/1.1"}, "", signed_in_page, std::nullopt},
    {"post of captured", {"POST /captured?code=x HTTP/1.1"}, "", signed_in_page, std::nullopt},
    {"trailing slash", {"GET /captured/?code=x HTTP/1.1"}, "", signed_in_page, std::nullopt},
    {"no target, lower case", {"GET", "get /captured?code=x HTTP/1.1"}, "", signed_in_page, std::nullopt},
    {"no query", {}, "GET /captured HTTP/1.1", sign_in_not_finished_page, "Discord sign-in did not complete."},
    {"cancelled", {}, "GET /captured?error=cancelled HTTP/1.1", sign_in_not_finished_page, "Discord sign-in was cancelled."},
    {"other error", {}, "GET /captured?error=access_denied&state=1 HTTP/1.1", sign_in_not_finished_page, "Discord sign-in did not complete."},
    {"code and error", {}, "GET /captured?code=abc&error=cancelled HTTP/1.1", signed_in_page, "Discord sign-in was cancelled."},
};

TEST(BrowserSignIn, CallbackTable)
{
    for (const auto& c : callback_cases) {
        SCOPED_TRACE(c.name);
        SignInRun run;
        // The browser's thread fills these through references, so they are declared before the
        // browser and read after finish() has joined it.
        std::vector<RawReply> ignored;
        RawReply callback;
        ScriptedBrowser browser([&](const std::string& url) {
            auto port = test::start_url_port(url);
            for (auto line : c.ignored_lines)
                ignored.push_back(test::send_raw(port, request_with_line(line), 5s));
            callback = c.callback_line.empty() ? test::follow_start_url(url) : test::send_raw(port, request_with_line(c.callback_line), 5s);
        });
        auto token = sign_in_via_browser(run.live.origin(), browser.opener(), quick);
        browser.finish();

        for (const auto& reply : ignored) {
            EXPECT_EQ(reply.bytes, not_found_reply);
            EXPECT_TRUE(reply.closed);
        }
        EXPECT_EQ(callback.bytes, page_reply(c.page));
        EXPECT_TRUE(callback.closed);
        if (c.failure) {
            ASSERT_FALSE(token);
            EXPECT_EQ(token.error().message, *c.failure);
            // A callback that fails must not lead to a token request, whether good or bad.
            EXPECT_EQ(run.sign_in.good_exchanges() + run.sign_in.bad_exchanges(), 0);
        } else {
            ASSERT_TRUE(token) << token.error().message;
            EXPECT_EQ(run.sign_in.good_exchanges(), 1);
            EXPECT_EQ(run.sign_in.bad_exchanges(), 0);
        }
    }
}

TEST(BrowserSignIn, TheCodeGoesToTheServerAsItAppearedWithTheMatchingVerifier)
{
    FakeLiveServer live([&](httplib::Server& server, FakeLiveServer&) {
        // This route answers any code with the same token, so the test can look at the request
        // itself. The script skips the start page, which is why exactly one request is expected
        // below.
        server.Post("/auth/desktop/token", [&](const httplib::Request&, httplib::Response& response) {
            response.set_content(R"({"name":"Ann","expiresAt":17,"token":"t"})", "application/json");
        });
    });
    ScriptedBrowser browser([](const std::string& url) {
        auto port = test::start_url_port(url);
        // The code holds %2F, + and %22, which decoding would change, and it stands between two
        // other parameters.
        test::send_raw(port, request_with_line("GET /captured?state=1&code=a%2Fb+c%22&x=1 HTTP/1.1"), 5s);
    });
    auto token = sign_in_via_browser(live.origin(), browser.opener(), quick);
    browser.finish();
    ASSERT_TRUE(token) << token.error().message;
    EXPECT_EQ(*token, (Token{.token = "t", .expires_at = 17, .name = "Ann", .server = live.origin()}));

    auto exchanges = live.requests();
    ASSERT_EQ(exchanges.size(), 1u);
    EXPECT_EQ(exchanges[0].method, "POST");
    EXPECT_EQ(exchanges[0].header("Content-Type"), "application/json");
    auto body = nlohmann::json::parse(exchanges[0].body);
    std::string verifier = body["verifier"];
    // The raw text is compared, not just the parsed JSON. The code must arrive still encoded as
    // a%2Fb+c%22, with the keys in this order.
    EXPECT_EQ(exchanges[0].body, R"({"code":"a%2Fb+c%22","verifier":")" + verifier + "\"}");
    // Hashing the verifier has to give the challenge sent in the start URL, which ties the
    // exchange to the sign-in that began it.
    EXPECT_EQ(test::s256_challenge(verifier), test::query_value(browser.start_url, "challenge"));
}

TEST(BrowserSignIn, ExchangeFailuresHaveTheirOwnMessages)
{
    struct Case {
        const char* name;
        uint16_t status;
        std::string body;
        std::string message;
    };
    // The third row is valid JSON but has no expiresAt, and it gets the same message as a body
    // that is not JSON.
    const Case cases[] = {
        {"refused", 403, "", "Sign-in refused by the server (403)."},
        {"server error", 500, "", "Sign-in refused by the server (500)."},
        {"not a reply", 200, R"({"token":"t","name":"n"})", "The server's answer was not understood."},
        {"not json", 200, "<html>", "The server's answer was not understood."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SignInRun run;
        run.sign_in.token_status = c.status;
        run.sign_in.token_body = c.body;
        // Nothing from this thread is read, so there is no finish(). The browser is declared after
        // the run, so its destructor joins the thread before the server goes away.
        ScriptedBrowser browser([](const std::string& url) { test::follow_start_url(url); });
        auto token = sign_in_via_browser(run.live.origin(), browser.opener(), quick);
        ASSERT_FALSE(token);
        EXPECT_EQ(token.error().message, c.message);
        // The fake counts the request as good even when it is set to answer with a refusal.
        EXPECT_EQ(run.sign_in.good_exchanges(), 1);
    }

    // With no server there is no redirect to follow, so the script goes straight to the listener
    // with a code of its own.
    auto origin = test::unreachable_origin();
    ScriptedBrowser browser([](const std::string& url) {
        auto port = test::start_url_port(url);
        test::send_raw(port, request_with_line("GET /captured?code=secret-code HTTP/1.1"), 5s);
    });
    auto token = sign_in_via_browser(origin, browser.opener(), quick);
    ASSERT_FALSE(token);
    EXPECT_TRUE(token.error().message.starts_with("The game server is not reachable (")) << token.error().message;
    EXPECT_TRUE(token.error().message.ends_with(").")) << token.error().message;
    // The error text may be shown or logged, so the code must not appear in it.
    EXPECT_EQ(token.error().message.find("secret-code"), std::string::npos);
}

TEST(BrowserSignIn, AnOpenerThatFailsEndsTheSignInWithItsText)
{
    SignInRun run;
    std::string start_url;
    auto token = sign_in_via_browser(run.live.origin(), [&](std::string_view url) -> Result<void> {
        // The URL is kept before the failure is returned, since the port is needed for the check
        // afterwards.
        start_url = url;
        return fail("Could not open the browser: no such program");
    }, quick);
    ASSERT_FALSE(token);
    EXPECT_EQ(token.error().message, "Could not open the browser: no such program");
    // The listener went with the sign-in.
    auto port = test::start_url_port(start_url);
    EXPECT_EQ(test::send_raw(port, "GET /captured?code=x HTTP/1.1\r\n\r\n", 1s).bytes, "");
}

TEST(BrowserSignIn, TimesOutWithoutACallbackAndClosesThePort)
{
    SignInRun run;
    std::string start_url;
    auto token = sign_in_via_browser(run.live.origin(), [&](std::string_view url) -> Result<void> {
        start_url = url;
        // Reports success without opening anything, so no callback comes and the limit of 300 ms
        // for the whole sign-in has to end it.
        return {};
    }, SignInTimes{.whole = 300ms, .per_connection = 5s});
    ASSERT_FALSE(token);
    EXPECT_EQ(token.error().message, "Sign-in timed out. Try again.");

    auto port = test::start_url_port(start_url);
    auto late = test::send_raw(port, request_with_line("GET /captured?code=x HTTP/1.1"), 1s);
    // Closed with no bytes at all: a listener still at work would have sent back a page.
    EXPECT_TRUE(late.closed);
    EXPECT_EQ(late.bytes, "");
}

TEST(BrowserSignIn, TheDeadlineHoldsWhileAConnectionTrickles)
{
    SignInRun run;
    RawReply trickle;
    ScriptedBrowser browser([&](const std::string& url) {
        auto port = test::start_url_port(url);
        // One byte every 100 ms would take over 3 s for the line; the sign-in gives up at 600 ms.
        trickle = test::send_raw(port, request_with_line("GET /captured?code=slow HTTP/1.1"), 5s, 100ms);
    });
    auto started = std::chrono::steady_clock::now();
    // The limit of 5 s per connection lies beyond the 600 ms for the whole, so the slow connection
    // cannot be what ends the wait.
    auto token = sign_in_via_browser(run.live.origin(), browser.opener(), SignInTimes{.whole = 600ms, .per_connection = 5s});
    // Measured before finish(), so the time the browser's thread needs to wind up is not counted.
    auto took = std::chrono::steady_clock::now() - started;
    browser.finish();
    ASSERT_FALSE(token);
    EXPECT_EQ(token.error().message, "Sign-in timed out. Try again.");
    EXPECT_LT(took, 3s);
    EXPECT_EQ(trickle.bytes, "");
}

// Connections that give no request line in time, too long a line or one that is not UTF-8
// are closed without a reply, and the browser's callback still gets through.
TEST(BrowserSignIn, BadConnectionsAreClosedWithoutAReplyAndTheSignInGoesOn)
{
    struct Case {
        const char* name;
        std::string bytes;
        std::chrono::milliseconds pause;
    };
    // "GET /captured?code=" is 19 characters long, so the third row sends exactly
    // loopback_line_limit bytes and no line end. At 60 ms a byte, the 32 characters of the fourth
    // row's line need about 1.9 s, well past the 400 ms that a connection is given here.
    const Case cases[] = {
        {"silent", "", 0ms},
        {"endless line", std::string(9000, 'A'), 0ms},
        {"line at the limit without its end", "GET /captured?code=" + std::string(loopback_line_limit - 19, 'x'), 0ms},
        {"a byte at a time", request_with_line("GET /captured?code=slow HTTP/1.1"), 60ms},
        {"not utf-8", request_with_line("GET /captured?code=\xff\xfe HTTP/1.1"), 0ms},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SignInRun run;
        RawReply bad;
        RawReply callback;
        ScriptedBrowser browser([&](const std::string& url) {
            auto port = test::start_url_port(url);
            // The script waits for this connection to finish before it makes the real callback, so
            // the callback also shows that the listener still accepts connections after a bad one.
            bad = test::send_raw(port, c.bytes, 5s, c.pause);
            callback = test::follow_start_url(url);
        });
        auto token = sign_in_via_browser(run.live.origin(), browser.opener(), SignInTimes{.whole = 10s, .per_connection = 400ms});
        browser.finish();
        EXPECT_TRUE(bad.closed);
        EXPECT_EQ(bad.bytes, "");
        EXPECT_EQ(callback.bytes, page_reply(signed_in_page));
        EXPECT_TRUE(token) << token.error().message;
    }
}

// A browser opens spare connections that it never uses; they do not hold up the one it does use.
TEST(BrowserSignIn, IdleConnectionsDoNotDelayTheCallback)
{
    SignInRun run;
    std::vector<int> idle;
    RawReply callback;
    ScriptedBrowser browser([&](const std::string& url) {
        auto port = test::start_url_port(url);
        // Three waits of 15 s would come to 45 s, more than the 20 s allowed for the whole
        // sign-in.
        for (int i = 0; i < 3; ++i) {
            int fd = ::socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            address.sin_port = htons(port);
            ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
            // The sockets stay open and silent until the main thread has checked them, so it is
            // the sign-in that closes these connections.
            idle.push_back(fd);
        }
        callback = test::follow_start_url(url);
    });
    // Were the idle connections served one after another, the sign-in would time out first.
    auto token = sign_in_via_browser(run.live.origin(), browser.opener(), SignInTimes{.whole = 20s, .per_connection = 15s});
    browser.finish();
    for (int fd : idle) {
        char byte = 0;
        // A result of 0 is an orderly close by the other end. A reply would give 1, and a failed
        // connection -1.
        EXPECT_EQ(::recv(fd, &byte, 1, 0), 0) << "closed without a reply once the sign-in ended";
        ::close(fd);
    }
    EXPECT_EQ(callback.bytes, page_reply(signed_in_page));
    EXPECT_TRUE(token) << token.error().message;
}

} // namespace
} // namespace cv
