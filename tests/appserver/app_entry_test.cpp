#include "appserver/app_entry.h"
#include "appserver/quit_request.h"
#include "tests/fakes/fake_live_server.h"
#include "tests/fakes/temp_folder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

using namespace cv;

namespace {

class FakeAppHandle final : public AppHandle {
public:
    bool window = true;
    bool close_works = true;
    std::atomic<int> closes{0};
    std::atomic<int> exit_code{-1};

    bool has_main_window() override { return window; }
    bool close_main_window() override
    {
        ++closes;
        return close_works;
    }
    void exit(int code) override { exit_code = code; }
};

AppRequest incoming(std::string method, std::string address, Headers headers = {})
{
    return AppRequest{.method = std::move(method), .address = std::move(address), .headers = std::move(headers)};
}

AppResponse serve(const std::shared_ptr<DesktopState>& state, AppRequest request)
{
    AppResponse answer;
    int answers = 0;
    serve_app_request(state, std::move(request), [&](AppResponse response) {
        answer = std::move(response);
        ++answers;
    });
    EXPECT_EQ(answers, 1);
    return answer;
}

std::shared_ptr<DesktopState> echo_state()
{
    // Desktop requests answer 404 JSON without the network; enough to see what reached the router.
    static const cv::test::TempFolder data;
    return new_desktop_state(
        DesktopSettings{.origin = "http://127.0.0.1:9", .cache_dir = data.path() / "cache", .data_dir = data.path(), .version = "0.2.26"},
        [](std::string_view) -> std::optional<AssetFile> { return std::nullopt; },
        [](std::string_view) -> Result<void> { return {}; });
}

} // namespace

TEST(AppEntry, AnswersStartingUntilTheStateIsPublishedEvenToQuit)
{
    for (auto [method, target] : {std::pair{"GET", "/"}, std::pair{"POST", "/__desktop/quit"}}) {
        auto answer = serve(nullptr, incoming(method, target));
        EXPECT_EQ(answer.status, 503);
        EXPECT_EQ(answer.body, "starting");
        EXPECT_TRUE(answer.headers.empty());
    }
}

TEST(AppEntry, QuitAnswersAtOnceAndClosesTheWindowAQuarterSecondLater)
{
    auto handle = std::make_shared<FakeAppHandle>();
    auto state = echo_state();
    state->app = handle;

    auto asked = std::chrono::steady_clock::now();
    auto answer = serve(state, incoming("POST", "/__desktop/quit?now=1"));
    EXPECT_EQ(answer.status, 202);
    EXPECT_EQ(answer.body, R"({"ok":true})");
    EXPECT_EQ(answer.headers, (Headers{{"Content-Type", "application/json"}}));
    EXPECT_EQ(handle->closes.load(), 0);

    while (handle->closes.load() == 0 && std::chrono::steady_clock::now() - asked < std::chrono::seconds(5))
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(handle->closes.load(), 1);
    EXPECT_GE(std::chrono::steady_clock::now() - asked, std::chrono::milliseconds(250));
    EXPECT_EQ(handle->exit_code.load(), -1);
}

TEST(AppEntry, QuitWithoutAClosableWindowExitsWithZero)
{
    FakeAppHandle no_window;
    no_window.window = false;
    quit_soon(std::shared_ptr<AppHandle>(&no_window, [](AppHandle*) {}));
    EXPECT_EQ(no_window.closes.load(), 0);
    EXPECT_EQ(no_window.exit_code.load(), 0);

    FakeAppHandle refusing;
    refusing.close_works = false;
    quit_soon(std::shared_ptr<AppHandle>(&refusing, [](AppHandle*) {}));
    EXPECT_EQ(refusing.closes.load(), 1);
    EXPECT_EQ(refusing.exit_code.load(), 0);
}

TEST(AppEntry, GetOfQuitIsADesktopRequest)
{
    auto state = echo_state();
    state->app = std::make_shared<FakeAppHandle>();
    auto answer = serve(state, incoming("GET", "/__desktop/quit"));
    EXPECT_EQ(answer.status, 404);
    EXPECT_EQ(answer.body, R"({"error":"not found"})");
}

TEST(AppEntry, ProtocolAnswersOnAThreadOfItsOwn)
{
    std::promise<std::thread::id> answered_on;
    app_protocol(echo_state(), incoming("GET", "/__desktop/x"), [&](AppResponse) { answered_on.set_value(std::this_thread::get_id()); });
    auto future = answered_on.get_future();
    ASSERT_EQ(future.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_NE(future.get(), std::this_thread::get_id());
}

TEST(AppEntry, AFaultInsideTheRouterAnswers500AndLeavesOneLineWhileTheProgramGoesOn)
{
    cv::test::TempFolder data;
    auto state = new_desktop_state(
        DesktopSettings{.origin = "http://127.0.0.1:9", .cache_dir = data.path() / "cache", .data_dir = data.path(), .version = "0.2.26"},
        [](std::string_view path) -> std::optional<AssetFile> {
            if (path == "/index.html")
                throw std::bad_alloc();
            throw std::logic_error("a fault");
        },
        [](std::string_view) -> Result<void> { return {}; });

    struct Case {
        std::string target, line;
    };
    std::vector<Case> cases{
        {"/", "[cv-desktop] request failed (GET /): std::bad_alloc\n"},
        {"/assets/a\nb.js", "[cv-desktop] request failed (GET /assets/a?b.js): a fault\n"},
    };
    for (const auto& c : cases) {
        testing::internal::CaptureStderr();
        std::promise<AppResponse> answered;
        app_protocol(state, incoming("GET", c.target), [&](AppResponse response) { answered.set_value(std::move(response)); });
        auto future = answered.get_future();
        ASSERT_EQ(future.wait_for(std::chrono::seconds(5)), std::future_status::ready);
        auto answer = future.get();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.line);
        EXPECT_EQ(answer.status, 500);
        EXPECT_TRUE(answer.headers.empty());
        EXPECT_TRUE(answer.body.empty());
    }
    EXPECT_EQ(serve(state, incoming("GET", "/__desktop/x")).status, 404);
}

TEST(AddressTarget, IsWhatFollowsTheHostOfTheViewsAddressOrTheWholeHttpTarget)
{
    struct Case {
        std::string address, target;
    };
    std::vector<Case> cases{
        {"cvapp://localhost/", "/"},
        {"cvapp://localhost/game/x.dat?v=1", "/game/x.dat?v=1"},
        {"cvapp://localhost?a=1", "?a=1"},
        {"cvapp://localhost", ""},
        {"/assets/a.js?u=http://elsewhere/x", "/assets/a.js?u=http://elsewhere/x"},
        {"http://127.0.0.1:8080/info?x", "/info?x"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(address_target(c.address), c.target) << c.address;
}

TEST(SplitTarget, SeparatesPathAndQueryAtTheFirstQuestionMark)
{
    struct Case {
        std::string target, path, query;
    };
    std::vector<Case> cases{
        {"", "/", ""},
        {"/", "/", ""},
        {"?a=1", "/", "a=1"},
        {"/game/x.dat?v=1?w", "/game/x.dat", "v=1?w"},
        {"/assets/a.js?", "/assets/a.js", ""},
    };
    for (const auto& c : cases) {
        auto [path, query] = split_target(c.target);
        EXPECT_EQ(path, c.path) << c.target;
        EXPECT_EQ(query, c.query) << c.target;
    }
}

TEST(Sendable, RefusesAnswersThatAreNotHttp)
{
    struct Case {
        AppResponse response;
        bool sent;
    };
    std::vector<Case> cases{
        {{200, {{"Content-Type", "text/plain"}}, "x"}, true},
        {{999, {}, ""}, true},
        {{99, {}, "x"}, false},
        {{1000, {}, "x"}, false},
        {{200, {{"X-Bad", "a\nb"}}, "x"}, false},
        {{200, {{"X-Bad", "a\rb"}}, "x"}, false},
        {{200, {{"Bad Name", "v"}}, "x"}, false},
        {{200, {{"", "v"}}, "x"}, false},
        {{200, {{"X-Tab", "a\tb"}}, "x"}, true},
    };
    for (const auto& c : cases) {
        auto answer = sendable(c.response);
        if (c.sent) {
            EXPECT_EQ(answer.status, c.response.status);
        } else {
            EXPECT_EQ(answer.status, 500);
            EXPECT_TRUE(answer.headers.empty());
            EXPECT_TRUE(answer.body.empty());
        }
    }
}

TEST(AppEntry, HeaderValuesOutsideVisibleAsciiReachTheRouterEmpty)
{
    cv::test::FakeLiveServer live([](httplib::Server& server, cv::test::FakeLiveServer&) {
        server.Get("/api/echo", [](const httplib::Request&, httplib::Response& response) { response.set_content("ok", "text/plain"); });
    });
    cv::test::TempFolder data;
    auto state = new_desktop_state(
        DesktopSettings{.origin = live.origin(), .cache_dir = data.path() / "cache", .data_dir = data.path(), .version = "0.2.26"},
        [](std::string_view) -> std::optional<AssetFile> { return std::nullopt; },
        [](std::string_view) -> Result<void> { return {}; });
    auto answer = serve(state, incoming("GET", "/api/echo", {{"Accept", "t\xc3\xa9xt/html"}, {"If-None-Match", "\"v\x01\""}, {"Content-Type", "text/plain"}}));
    EXPECT_EQ(answer.status, 200);
    auto requests = live.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].header("Accept"), "");
    EXPECT_EQ(requests[0].header("If-None-Match"), "");
    EXPECT_EQ(requests[0].header("Content-Type"), "text/plain");
}
