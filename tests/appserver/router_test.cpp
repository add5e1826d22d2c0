/*
 * Drives handle_request with hand-built requests and checks both the answer and what a fake live
 * server on the other side received. A typical test builds a state around that server's origin,
 * signs in if a token matters, sends the request, then reads the server's log of requests.
 * Embedded pages come from fake_assets, whose bodies differ from the server's, so a test can tell
 * which side answered. session_gone and rewrite_location are also called directly, with plain
 * strings and no server.
 */
#include "appserver/router.h"

#include "appserver/forwarding.h"
#include "net/live_origin.h"
#include "tests/fakes/fake_live_server.h"
#include "tests/fakes/temp_folder.h"

#include <gtest/gtest.h>

using namespace cv;
using cv::test::FakeLiveServer;
using Routes = FakeLiveServer::Routes;

// Adds no routes, for tests where the server should have nothing of its own to answer with.
const Routes no_routes = [](httplib::Server&, FakeLiveServer&) {};

namespace {

// Plays the part of the assets built into the program; a path it does not know gives nullopt.
std::optional<AssetFile> fake_assets(std::string_view path)
{
    // The two /api paths also give the start page, so the tests of failed and missing GETs can see
    // an embedded page take the place of the server's answer.
    if (path == "/index.html" || path == "/" || path == "/api/build" || path == "/api/missing.dat")
        return AssetFile{"<!doctype html><title>start</title>", "text/html"};
    if (path == "/assets/main-AbCdEf12.js")
        return AssetFile{"export {}", "text/javascript"};
    // Each title carries its own path, so a test can tell which of the three pages was served.
    for (auto page : {"/how-to-play.html", "/whats-new.html", "/guide-start.html"}) {
        if (path == page)
            return AssetFile{std::string("<!doctype html><title>") + page + "</title>", "text/html"};
    }
    return std::nullopt;
}

// Builds a state for the given origin. The cache folder is placed under /dev/null, which is not a
// directory, so no file can be stored there; a test that needs a working cache has to build its
// own state.
std::shared_ptr<DesktopState> state_for(const std::string& origin)
{
    DesktopSettings settings{.origin = origin, .cache_dir = "/dev/null/cache", .data_dir = "/nonexistent", .version = "0.2.26"};
    return new_desktop_state(std::move(settings), &fake_assets, [](std::string_view) -> Result<void> { return {}; });
}

// Puts a token straight into the state without any request, so the server's log holds only what
// the test itself causes.
void sign_in(DesktopState& state, std::string token)
{
    state.session = Token{.token = std::move(token), .expires_at = 4102444800000, .name = "Tester", .server = state.settings.origin};
}

AppRequest request(std::string method, std::string path, std::string query = {}, Headers headers = {}, std::string body = {})
{
    return AppRequest{.method = std::move(method), .path = std::move(path), .query = std::move(query), .headers = std::move(headers), .body = std::move(body)};
}

// Keeps the names in order and blanks the values, so a test can compare the exact list of headers
// without fixing what they hold.
Headers header_names(const AppResponse& response)
{
    Headers names;
    for (const auto& [name, value] : response.headers)
        names.emplace_back(name, "");
    return names;
}

} // namespace

TEST(Router, DesktopRequestsWithoutAHandlerAnswerNotFoundAsJson)
{
    FakeLiveServer live(no_routes);
    auto answer = handle_request(state_for(live.origin()), request("GET", "/__desktop/anything"));
    EXPECT_EQ(answer.status, 404);
    EXPECT_EQ(answer.body, R"({"error":"not found"})");
    EXPECT_EQ(*find_header(answer.headers, "cache-control"), "no-store");
    // An empty log shows that the path was answered locally and not forwarded.
    EXPECT_TRUE(live.requests().empty());
}

TEST(Router, WebSignInRedirectGoesHomeWithOnlyALocation)
{
    FakeLiveServer live(no_routes);
    auto answer = handle_request(state_for(live.origin()), request("GET", "/auth/discord", "code=1"));
    EXPECT_EQ(answer.status, 302);
    // Stops the test here if the count is wrong, since the next line indexes the first header.
    ASSERT_EQ(answer.headers.size(), 1u);
    EXPECT_EQ(answer.headers[0], (std::pair<std::string, std::string>{"Location", "/"}));
    EXPECT_TRUE(answer.body.empty());
}

TEST(Router, EmbeddedPagesCarryThePolicyAndScriptsOnlyTheirType)
{
    FakeLiveServer live(no_routes);
    auto state = state_for(live.origin());
    for (auto path : {"/", "/index.html"}) {
        auto answer = handle_request(state, request("GET", path));
        EXPECT_EQ(answer.status, 200) << path;
        // The expected policy comes from the same page_csp function, so this checks that the
        // policy is attached for the right origin, not what it says.
        EXPECT_EQ(*find_header(answer.headers, "Content-Security-Policy"), page_csp(live.origin())) << path;
        EXPECT_EQ(*find_header(answer.headers, "Cache-Control"), "no-cache") << path;
    }
    auto script = handle_request(state, request("GET", "/assets/main-AbCdEf12.js"));
    EXPECT_EQ(header_names(script), (Headers{{"Content-Type", ""}, {"X-Content-Type-Options", ""}}));
    // The lower-case name finds the header listed above as Content-Type, so the lookup ignores
    // case.
    EXPECT_EQ(*find_header(script.headers, "content-type"), "text/javascript");

    auto head = handle_request(state, request("HEAD", "/index.html"));
    EXPECT_EQ(head.status, 200);
    // The body is still present for HEAD, so handle_request does not strip it itself.
    EXPECT_FALSE(head.body.empty());

    auto put = handle_request(state, request("PUT", "/"));
    EXPECT_EQ(put.status, 405);
    EXPECT_EQ(put.body, R"({"error":"method not allowed"})");

    // fake_assets has no such script, and the empty log below shows that the miss is answered here
    // without asking the live server.
    auto missing = handle_request(state, request("GET", "/assets/gone.js"));
    EXPECT_EQ(missing.status, 404);
    EXPECT_EQ(missing.body, "not found");
    EXPECT_TRUE(live.requests().empty());
}

TEST(Router, ContentPagesTheLiveServerDoesNotHaveComeFromTheProgramUnderTheirShortNames)
{
    FakeLiveServer live(no_routes);
    auto state = state_for(live.origin());
    // Requested path on the left, embedded page expected on the right. /getting-started leads to
    // /guide-start.html, so a short name is not always the page's name without its ending.
    const std::pair<const char*, const char*> pages[] = {
        {"/how-to-play", "/how-to-play.html"},
        {"/whats-new", "/whats-new.html"},
        {"/getting-started", "/guide-start.html"},
        {"/guide-start.html", "/guide-start.html"},
    };
    for (auto [path, page] : pages) {
        auto answer = handle_request(state, request("GET", path));
        EXPECT_EQ(answer.status, 200) << path;
        EXPECT_EQ(answer.body, std::string("<!doctype html><title>") + page + "</title>") << path;
        EXPECT_EQ(*find_header(answer.headers, "Content-Security-Policy"), page_csp(live.origin())) << path;
    }
    // The short name did go to the live server, once; the embedded page was used because that
    // server had nothing for it.
    EXPECT_EQ(live.count("/getting-started"), 1u);
}

TEST(Router, SignOutRevokesTheHeldTokenAndNeverCallsTheServersLogout)
{
    FakeLiveServer live(no_routes);
    auto state = state_for(live.origin());

    // Nobody is signed in yet, so there is no token to revoke and nothing is sent, but the answer
    // is still a success.
    auto signed_out = handle_request(state, request("POST", "/auth/logout"));
    EXPECT_EQ(signed_out.status, 200);
    EXPECT_EQ(signed_out.body, R"({"ok":true})");
    EXPECT_TRUE(live.requests().empty());

    sign_in(*state, "secret-token");
    // The test gives the server no handler for the revoke path, yet the session below must be gone
    // all the same. The log is read as soon as this call returns, so the revoke has to reach the
    // server before then.
    handle_request(state, request("POST", "/auth/logout"));
    auto requests = live.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].target, "/auth/desktop/revoke");
    EXPECT_EQ(requests[0].header("Authorization"), "Bearer secret-token");
    EXPECT_FALSE(session_token(*state));
    EXPECT_EQ(live.count("/auth/logout"), 0u);
}

TEST(Router, ForwardingSendsOnlyTheListedHeadersAndTheBearer)
{
    FakeLiveServer live([](httplib::Server& server, FakeLiveServer&) {
        server.Post("/game/save", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("saved", "text/plain");
        });
    });
    auto state = state_for(live.origin());
    sign_in(*state, "tok");
    // A mix of headers that should pass and two, cookie and x-other, that must not reach the
    // server. There is no authorization header here, so the Bearer value seen below can only come
    // from the signed-in session.
    Headers headers{{"content-type", "application/json"}, {"accept", "*/*"}, {"cookie", "a=b"}, {"if-none-match", "\"x\""}, {"x-other", "1"}};
    auto answer = handle_request(state, request("POST", "/game/save", "slot=2", headers, "{}"));
    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(answer.body, "saved");

    auto requests = live.requests();
    ASSERT_EQ(requests.size(), 1u);
    const auto& sent = requests[0];
    EXPECT_EQ(sent.method, "POST");
    EXPECT_EQ(sent.target, "/game/save?slot=2");
    EXPECT_EQ(sent.body, "{}");
    EXPECT_EQ(sent.header("Content-Type"), "application/json");
    EXPECT_EQ(sent.header("If-None-Match"), "\"x\"");
    EXPECT_EQ(sent.header("Authorization"), "Bearer tok");
    EXPECT_FALSE(sent.has_header("Cookie"));
    EXPECT_FALSE(sent.has_header("X-Other"));
    // Five is the length of the answer "saved"; the two bytes of the request body are not counted.
    EXPECT_EQ(state->proxied_bytes.load(), 5u);
}

TEST(Router, ClientErrorReportsCarryThePagesAgentCutAndTagged)
{
    FakeLiveServer live([](httplib::Server& server, FakeLiveServer&) {
        server.Post("/api/client-error", [](const httplib::Request&, httplib::Response& response) { response.status = 204; });
    });
    auto state = state_for(live.origin());
    // 300 characters is over the limit: the first 240 are kept, then a space and the program's own
    // tag follow. With no agent at all, the second report carries the tag alone, without a leading
    // space.
    std::string long_agent(300, 'a');
    handle_request(state, request("POST", "/api/client-error", {}, {{"user-agent", long_agent}}, "{}"));
    handle_request(state, request("POST", "/api/client-error", {}, {}, "{}"));
    auto requests = live.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].header("User-Agent"), std::string(240, 'a') + " Corvantis-Desktop/0.2.26");
    EXPECT_EQ(requests[1].header("User-Agent"), "Corvantis-Desktop/0.2.26");
}

TEST(Router, ForwardedAnswersKeepTheirHeadersAndPagesGetThePolicy)
{
    // The origin is known only once the server exists, so the handler holds a reference and reads
    // the string when a request arrives. It must be filled in before the first request, and it is
    // declared before the server so that it outlives it.
    std::string origin;
    FakeLiveServer live([&origin](httplib::Server& server, FakeLiveServer&) {
        server.Get("/moved", [&origin](const httplib::Request&, httplib::Response& response) {
            response.status = 302;
            response.set_header("Location", origin + "/there?x=1");
            response.set_header("Set-Cookie", "s=1");
        });
        server.Get("/page", [](const httplib::Request&, httplib::Response& response) {
            response.set_header("ETag", "\"v1\"");
            response.set_content("<p>hi</p>", "text/html; charset=utf-8");
        });
        server.Get("/shouting", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("<p>hi</p>", "TEXT/HTML");
        });
    });
    origin = live.origin();
    auto state = state_for(origin);

    auto moved = handle_request(state, request("GET", "/moved"));
    EXPECT_EQ(moved.status, 302);
    // The server's own origin is cut off, which keeps the redirect on the address the page was
    // loaded from; path and query stay.
    EXPECT_EQ(*find_header(moved.headers, "Location"), "/there?x=1");
    EXPECT_FALSE(find_header(moved.headers, "set-cookie"));

    auto page = handle_request(state, request("GET", "/page"));
    // The server's handler did not set this header, so finding it in front shows that the router
    // puts it ahead of the forwarded ones.
    EXPECT_EQ(page.headers.front().first, "X-Content-Type-Options");
    EXPECT_EQ(*find_header(page.headers, "etag"), "\"v1\"");
    EXPECT_EQ(*find_header(page.headers, "Content-Security-Policy"), page_csp(origin));

    auto shouting = handle_request(state, request("GET", "/shouting"));
    EXPECT_FALSE(find_header(shouting.headers, "Content-Security-Policy"));
}

TEST(Router, FailedGetsBecomeTheEmbeddedPageOtherMethodsKeepTheError)
{
    // Nothing answers at this origin, so each forward fails without any HTTP status from a server.
    auto state = state_for(cv::test::unreachable_origin());
    auto build = handle_request(state, request("GET", "/api/build"));
    // The failed GET falls back to fake_assets, which has the start page under /api/build, hence
    // 200 and HTML.
    EXPECT_EQ(build.status, 200);
    EXPECT_EQ(*find_header(build.headers, "content-type"), "text/html");

    auto report = handle_request(state, request("POST", "/api/client-error", {}, {}, "{}"));
    EXPECT_EQ(report.status, 502);
    // Only the prefix is compared, because the rest describes the connection failure and may vary.
    EXPECT_TRUE(report.body.starts_with("game server unavailable: ")) << report.body;
    EXPECT_EQ(*find_header(report.headers, "content-type"), "text/plain; charset=utf-8");
}

TEST(Router, LiveServer404OnGetIsReplacedButOtherStatusesPass)
{
    FakeLiveServer live([](httplib::Server& server, FakeLiveServer&) {
        server.Get("/api/refused", [](const httplib::Request&, httplib::Response& response) { response.status = 403; });
    });
    auto state = state_for(live.origin());
    // The server has no such path, so its 404 gives way to the embedded page with 200. The 403
    // passes through as it is, and the same missing path asked with POST keeps its 404.
    EXPECT_EQ(handle_request(state, request("GET", "/api/missing.dat")).status, 200);
    EXPECT_EQ(handle_request(state, request("GET", "/api/refused")).status, 403);
    EXPECT_EQ(handle_request(state, request("POST", "/api/missing.dat")).status, 404);
}

TEST(Router, SessionEndsWhenTheServerSaysItHasGone)
{
    struct Case {
        std::string path;
        int status;
        std::string body;
        bool ends;
    };
    // The first two rows differ by one space after the colon: the body is matched as text, and
    // only the compact form ends the session. The last two differ by path: a 401 ends the session
    // under /auth/ but not under /api/.
    std::vector<Case> cases{
        {"/auth/session", 200, R"({"user":null})", true},
        {"/auth/session", 200, R"({"user": null})", false},
        {"/auth/game-ticket", 401, "", true},
        {"/api/client-config", 401, "", false},
    };
    for (const auto& c : cases) {
        // Capturing c by reference works because the cases outlive the server, which is gone at
        // the end of each round.
        FakeLiveServer live([&c](httplib::Server& server, FakeLiveServer&) {
            server.Get(c.path, [&c](const httplib::Request&, httplib::Response& response) {
                response.status = c.status;
                response.set_content(c.body, "application/json");
            });
        });
        // A new state for each case, so a session ended by one cannot affect the next.
        auto state = state_for(live.origin());
        sign_in(*state, "tok");
        handle_request(state, request("GET", c.path));
        EXPECT_EQ(!session_token(*state), c.ends) << c.path << " " << c.body;
    }
}

TEST(SessionGone, FollowsTheReplysPathStatusAndBody)
{
    // The prefix needs its closing slash: /auth with 401 does not count, /auth/ does.
    EXPECT_FALSE(session_gone("/auth", 401, ""));
    EXPECT_TRUE(session_gone("/auth/", 401, ""));
    EXPECT_FALSE(session_gone("/api/x", 401, ""));
    // The null user may stand anywhere in the body, but the path must be exactly /auth/session;
    // /auth/sessions with the same kind of body does not count.
    EXPECT_TRUE(session_gone("/auth/session", 200, R"({"ok":1,"user":null})"));
    EXPECT_FALSE(session_gone("/auth/sessions", 200, R"({"user":null})"));
}

TEST(RewriteLocation, CutsTheOriginOnlyAtABoundary)
{
    struct Case {
        std::string location;
        std::string expected;
    };
    std::vector<Case> cases{
        {"https://host.example/x", "/x"},
        {"https://host.example", ""},
        {"https://host.example?q=1", "?q=1"},
        {"https://host.example#top", "#top"},
        {"https://host.example.net/x", "https://host.example.net/x"},
        {"https://other.example/x", "https://other.example/x"},
        {"/relative", "/relative"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rewrite_location(c.location, "https://host.example"), c.expected) << c.location;
}

TEST(Router, ForwardedPathsGoAsReceivedAndDotSegmentsAreNeverCached)
{
    FakeLiveServer live([](httplib::Server& server, FakeLiveServer&) {
        server.Get(".*", [](const httplib::Request&, httplib::Response& response) {
            // Marks each answer as fit for caching, so that if nothing is stored, the path is the
            // reason.
            response.set_header("Cache-Control", "max-age=600");
            response.set_content("from the live server", "application/octet-stream");
        });
    });
    // A real folder, unlike the one in state_for, so the cache has somewhere to write and the zero
    // files at the end mean something.
    cv::test::TempFolder data;
    DesktopSettings settings{.origin = live.origin(), .cache_dir = data.path() / "cache", .data_dir = data.path(), .version = "0.2.26"};
    auto state = new_desktop_state(std::move(settings), &fake_assets, [](std::string_view) -> Result<void> { return {}; });
    sign_in(*state, "tok");
    // Dot segments at the start, middle and end of a path, leading into and out of /game/, and one
    // path that mixes in the encoded form %2e%2e.
    for (std::string path : {"/game/../../x", "/game/./a/../b.dat", "/art/../game/x.png", "/game-derived/..", "/game/%2e%2e/x/../y"}) {
        // Asked twice because a stored first answer would show up on the second, as a cache header
        // or a missing request.
        for (int time = 0; time < 2; ++time) {
            auto answer = handle_request(state, request("GET", path, "v=1"));
            EXPECT_EQ(answer.status, 200) << path;
            EXPECT_EQ(answer.body, "from the live server") << path;
            EXPECT_FALSE(find_header(answer.headers, "x-cv-cache")) << path;
        }
        auto sent = live.requests();
        // Keeps the unsigned subtraction below from wrapping if fewer than two requests were
        // recorded.
        ASSERT_GE(sent.size(), 2u);
        // The log grows across all the paths, so only its last two entries belong to this one. The
        // target must equal the path as written, with no segment resolved or decoded.
        for (size_t i = sent.size() - 2; i < sent.size(); ++i) {
            EXPECT_EQ(sent[i].target, path + "?v=1");
            EXPECT_EQ(sent[i].header("Authorization"), "Bearer tok");
        }
    }
    EXPECT_EQ(state->cache->usage().files, 0u);
}
