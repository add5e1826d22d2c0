/*
 * Runs live_request against a fake HTTP server on loopback and checks what is sent, how replies
 * come back, the limits on size and time, connection reuse and the cap of eight requests at once.
 * The fixture sets up the routes; its echo routes record the last request and count hits, and a
 * test reads that record after the reply has arrived. Handlers run on the server's threads, so the
 * record is guarded by a mutex and the counters are atomic.
 */
#include "net/live_request.h"

#include "tests/fakes/fake_live_server.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <future>
#include <vector>

namespace cv {
namespace {

using namespace std::chrono_literals;
using test::FakeLiveServer;

std::string gzip(std::string_view text)
{
    z_stream stream{};
    // 15 is the largest window size; adding 16 makes zlib write a gzip header and trailer instead
    // of its own.
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    // The bound depends on the settings above, so it is asked for after the init. With room for
    // the worst case, a single deflate call with Z_FINISH completes the stream, and the string is
    // then cut to the bytes written.
    std::string out(deflateBound(&stream, text.size()), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    stream.avail_in = static_cast<uInt>(text.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

// Byte i of a patterned body is i % 251, so a lost, doubled or reordered piece shows.
constexpr size_t pattern_period = 251;

// Holds 4096 whole periods, 1,028,096 bytes, so that large bodies go out in big writes without
// being built in memory. It is made on first use, and the static makes that sound when several
// server threads ask at once.
const std::string& pattern_block()
{
    static const std::string block = [] {
        std::string bytes(pattern_period * 4096, '\0');
        for (size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<char>(i % pattern_period);
        return bytes;
    }();
    return block;
}

std::optional<size_t> first_pattern_mismatch(const std::string& body)
{
    for (size_t i = 0; i < body.size(); ++i) {
        // Both sides are char, so values above 127 compare equal whether char is signed or not.
        if (body[i] != static_cast<char>(i % pattern_period))
            return i;
    }
    return std::nullopt;
}

// The test framework builds a new fixture for each test, so counters and the record start empty
// every time.
class LiveRequestTest : public ::testing::Test {
protected:
    struct Seen {
        std::string method;
        httplib::Headers headers;
        std::string body;
    };

    std::string url(std::string_view path) const { return server_.origin() + std::string(path); }

    // Returns a copy made under the lock, so the caller can look at it while the server handles
    // further requests.
    Seen last_seen()
    {
        std::lock_guard lock(seen_mutex_);
        return seen_;
    }

    LiveRequest get(std::string_view path, std::optional<std::chrono::milliseconds> timeout = std::nullopt) const
    {
        return LiveRequest{"GET", url(path), {}, std::nullopt, timeout};
    }

    // Runs `count` requests at once on their own threads.
    static std::vector<std::future<Result<LiveResponse>>> start_all(const LiveRequest& request, int count)
    {
        std::vector<std::future<Result<LiveResponse>>> futures;
        // The task holds its own copy of the request, so callers may pass a temporary. The async
        // policy matters: a deferred task would not start until get(), and the requests would run
        // one after another.
        for (int i = 0; i < count; ++i)
            futures.push_back(std::async(std::launch::async, [request] { return live_request(request); }));
        return futures;
    }

    std::atomic<int> echo_hits_{0};
    std::atomic<int> landing_hits_{0};
    std::mutex seen_mutex_;
    Seen seen_;
    // Declared last, so it is built after the mutex, record and counters that its handlers use,
    // and destroyed before them.
    FakeLiveServer server_{[this](httplib::Server& server, FakeLiveServer& fake) {
        auto record = [this](const httplib::Request& request, std::string body, httplib::Response& response) {
            {
                std::lock_guard lock(seen_mutex_);
                // Method, headers and body are replaced together under the lock, so a reader does
                // not see parts of two requests.
                seen_ = {request.method, request.headers, std::move(body)};
            }
            ++echo_hits_;
            response.set_content("echo", "text/plain");
        };
        // The handlers outlive this setup function, so they take record by copy and not by
        // reference.
        auto echo = [record](const httplib::Request& request, httplib::Response& response) { record(request, "", response); };
        // A request without Content-Length or Transfer-Encoding has no body; httplib would wait for one.
        auto echo_body = [record](const httplib::Request& request, httplib::Response& response, const httplib::ContentReader& read) {
            std::string body;
            if (request.has_header("Content-Length") || request.has_header("Transfer-Encoding")) {
                read([&](const char* data, size_t length) {
                    body.append(data, length);
                    return true;
                });
            }
            record(request, std::move(body), response);
        };
        // There is no route for HEAD: httplib answers it through the GET handler, so a HEAD is
        // recorded and counted as well.
        server.Get("/echo", echo).Post("/echo", echo_body).Put("/echo", echo_body).Delete("/echo", echo_body).Patch("/echo", echo_body);

        server.Get(R"(/status/(\d+))", [](const httplib::Request& request, httplib::Response& response) {
            response.status = std::stoi(request.matches[1]);
            response.set_content("status " + std::string(request.matches[1]), "text/plain");
        });
        server.Get("/redirect", [](const httplib::Request&, httplib::Response& response) { response.set_redirect("/landing"); });
        server.Get("/landing", [this](const httplib::Request&, httplib::Response& response) {
            ++landing_hits_;
            response.set_content("landed", "text/plain");
        });
        server.Get("/reply-headers", [](const httplib::Request&, httplib::Response& response) {
            response.set_header("X-Padded", "  spaced out  ");
            // The last two bytes are one non-ASCII character in UTF-8.
            response.set_header("X-Utf8", "caf\xc3\xa9");
            response.set_header("X-Twice", "a");
            // httplib keeps headers in a multimap, so this adds a second X-Twice line and does not
            // replace the first.
            response.set_header("X-Twice", "b");
            response.set_header("X-Mixed-Case", "Value");
            response.set_content("ok", "text/plain");
        });
        server.Get("/gzip", [](const httplib::Request&, httplib::Response& response) {
            std::string text;
            for (int i = 0; i < 2000; ++i)
                text += "line " + std::to_string(i) + " of the compressed reply\n";
            response.set_header("Content-Encoding", "gzip");
            // The size before compression, so that the test can check the decoded length without
            // building the text again.
            response.set_header("X-Plain-Size", std::to_string(text.size()));
            response.set_content(gzip(text), "application/octet-stream");
        });
        server.Get(R"(/bytes/(\d+))", [](const httplib::Request& request, httplib::Response& response) {
            // httplib calls the provider until the stated length is sent, and each call may write
            // less than was asked. The start within the block keeps byte i equal to i % 251:
            // offset 1000 starts at 247, since 1000 = 3 * 251 + 247, and at most 1,027,849 bytes
            // are left in the block from there.
            response.set_content_provider(std::stoul(request.matches[1]), "application/octet-stream",
                [](size_t offset, size_t length, httplib::DataSink& sink) {
                    const auto& block = pattern_block();
                    size_t start = offset % pattern_period;
                    return sink.write(block.data() + start, std::min(length, block.size() - start));
                });
        });
        server.Get("/slow", [&fake](const httplib::Request&, httplib::Response& response) {
            fake.stall();
            response.set_content("late", "text/plain");
        });
        server.Get("/never-ends", [&fake](const httplib::Request&, httplib::Response& response) { fake.reply_then_stall(response); });
        server.Get("/hold", [&fake](const httplib::Request&, httplib::Response& response) {
            fake.hold();
            response.set_content("held", "text/plain");
        });
        // The client's port identifies its TCP connection, so equal answers mean the connection
        // was reused.
        server.Get("/peer", [](const httplib::Request& request, httplib::Response& response) {
            response.set_content(std::to_string(request.remote_port), "text/plain");
        });
    }};
};

TEST_F(LiveRequestTest, SendsTheDesktopHeadersTheCallersHeadersAndTheBody)
{
    // Headers in present must arrive exactly once with that value; those in absent must not arrive
    // at all.
    struct Case {
        const char* name;
        LiveRequest request;
        std::vector<std::pair<std::string, std::string>> present;
        std::vector<std::string> absent;
    };
    // 2 MiB, a size at which an HTTP client may first send Expect: 100-continue and wait for the
    // server's consent.
    const std::string large(2 * 1024 * 1024, 'b');
    // An empty body and no body are different requests: "" sends Content-Length: 0, while
    // std::nullopt sends no length even for a POST. Header names are compared without regard to
    // case, so of X-Probe: one and x-probe: two a single header with the value two is left. No
    // content type is added when the caller gives none.
    const Case cases[] = {
        {"a GET carries the desktop's headers and no body", {"GET", url("/echo")},
            {{"X-CV-Desktop", "0.2.26"}, {"User-Agent", "Corvantis-Desktop/0.2.26"}, {"Accept", "*/*"}, {"Accept-Encoding", "gzip"}},
            {"Content-Length", "Content-Type", "Expect", "Transfer-Encoding"}},
        {"an empty POST body is a Content-Length of 0", {"POST", url("/echo"), {{"Authorization", "Bearer sign-in-token"}}, ""},
            {{"Authorization", "Bearer sign-in-token"}, {"Content-Length", "0"}, {"X-CV-Desktop", "0.2.26"}}, {"Content-Type", "Expect"}},
        {"a POST body goes with the caller's type", {"POST", url("/echo"), {{"Content-Type", "application/json"}}, R"({"a":1})"},
            {{"Content-Type", "application/json"}, {"Content-Length", "7"}}, {}},
        {"a POST without a body has no length", {"POST", url("/echo"), {}, std::nullopt, 5s}, {}, {"Content-Length", "Content-Type"}},
        {"the caller's user agent, accept and later same-name header win",
            {"GET", url("/echo"), {{"User-Agent", "probe/1"}, {"Accept", "text/plain"}, {"X-Probe", "one"}, {"x-probe", "two"}}},
            {{"User-Agent", "probe/1"}, {"Accept", "text/plain"}, {"X-Probe", "two"}}, {}},
        {"a PUT sends its body", {"PUT", url("/echo"), {}, "data"}, {{"Content-Length", "4"}}, {"Content-Type"}},
        {"a DELETE without a body", {"DELETE", url("/echo")}, {}, {"Content-Length"}},
        {"a large POST body is sent at once", {"POST", url("/echo"), {}, large}, {{"Content-Length", std::to_string(large.size())}}, {"Expect"}},
        {"a HEAD asks for no body", {"HEAD", url("/echo")}, {{"X-CV-Desktop", "0.2.26"}}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto response = live_request(c.request);
        ASSERT_TRUE(response) << response.error().message;
        EXPECT_EQ(response->status, 200);
        EXPECT_EQ(response->body, c.request.method == "HEAD" ? "" : "echo");
        auto seen = last_seen();
        EXPECT_EQ(seen.method, c.request.method);
        // An absent body and an empty one look the same here; the Content-Length entries of the
        // cases tell them apart.
        EXPECT_EQ(seen.body, c.request.body.value_or(""));
        for (const auto& [name, value] : c.present) {
            // Stops the test when the header is missing, as the next line dereferences the result
            // of find.
            ASSERT_EQ(seen.headers.count(name), 1u) << name;
            EXPECT_EQ(seen.headers.find(name)->second, value) << name;
        }
        for (const auto& name : c.absent)
            EXPECT_FALSE(seen.headers.contains(name)) << name;
    }
}

TEST_F(LiveRequestTest, HandsBackARedirectAsItIs)
{
    auto response = live_request(get("/redirect"));
    ASSERT_TRUE(response) << response.error().message;
    EXPECT_EQ(response->status, 302);
    EXPECT_EQ(find_header(response->headers, "Location"), "/landing");
    // The status alone would not show whether the target had been fetched as well.
    EXPECT_EQ(landing_hits_, 0);
}

TEST_F(LiveRequestTest, ErrorStatusesAreRepliesNotErrors)
{
    // The error side of the result is kept for requests that got no usable reply; an HTTP status
    // of 401 or 503 still comes with its body.
    for (int status : {401, 404, 500, 503}) {
        auto response = live_request(get("/status/" + std::to_string(status)));
        ASSERT_TRUE(response) << status << ": " << response.error().message;
        EXPECT_EQ(response->status, status);
        EXPECT_EQ(response->body, "status " + std::to_string(status));
    }
}

TEST_F(LiveRequestTest, CollectsReplyHeadersInOrderWithLowerCaseNamesAndTrimmedValues)
{
    auto response = live_request(get("/reply-headers"));
    ASSERT_TRUE(response) << response.error().message;
    auto& headers = response->headers;
    EXPECT_EQ(find_header(headers, "x-padded"), "spaced out");
    // A value with bytes outside ASCII is not handed out by find_header.
    EXPECT_EQ(find_header(headers, "x-utf8"), std::nullopt);
    // The list is searched directly because find_header ignores case, as the lookup of "Location"
    // in the redirect test shows, and so could not prove that names are stored in lower case.
    EXPECT_NE(std::ranges::find(headers, std::pair<std::string, std::string>{"x-mixed-case", "Value"}), headers.end());
    std::vector<std::string> twice;
    for (const auto& [name, value] : headers) {
        EXPECT_FALSE(std::ranges::any_of(name, [](char c) { return c >= 'A' && c <= 'Z'; })) << name;
        if (name == "x-twice")
            twice.push_back(value);
    }
    // Repeated headers stay separate entries in the order they were sent; they are not joined into
    // one value.
    EXPECT_EQ(twice, (std::vector<std::string>{"a", "b"}));
}

TEST_F(LiveRequestTest, DecodesAGzipBodyAndDropsItsEncodingAndLength)
{
    auto response = live_request(get("/gzip"));
    ASSERT_TRUE(response) << response.error().message;
    EXPECT_EQ(std::to_string(response->body.size()), find_header(response->headers, "x-plain-size"));
    EXPECT_TRUE(response->body.starts_with("line 0 of the compressed reply\nline 1 "));
    EXPECT_TRUE(response->body.ends_with("line 1999 of the compressed reply\n"));
    // Both headers describe the compressed bytes and would be wrong for the decoded body. The
    // content type still applies and is kept.
    EXPECT_EQ(find_header(response->headers, "content-encoding"), std::nullopt);
    EXPECT_EQ(find_header(response->headers, "content-length"), std::nullopt);
    EXPECT_EQ(find_header(response->headers, "content-type"), "application/octet-stream");
}

TEST_F(LiveRequestTest, ReturnsABodyOfExactlyTheLimitAndRefusesOneByteMore)
{
    auto whole = live_request(get("/bytes/" + std::to_string(live_body_limit)));
    ASSERT_TRUE(whole) << whole.error().message;
    EXPECT_EQ(whole->body.size(), live_body_limit);
    EXPECT_EQ(first_pattern_mismatch(whole->body), std::nullopt);
    // Frees the first body before the next large transfer, so that the two are not in memory
    // together.
    whole = {};

    // One byte over the limit gives an error and not a shortened body.
    auto over = live_request(get("/bytes/" + std::to_string(live_body_limit + 1)));
    ASSERT_FALSE(over);
    EXPECT_EQ(over.error().message, "response too large");
}

TEST_F(LiveRequestTest, CallersTimeOutEndsTheWaitForAReply)
{
    // The caller's timeout has to cover both phases: a reply that does not come in time, and one
    // that begins but does not finish.
    for (const char* path : {"/slow", "/never-ends"}) {
        SCOPED_TRACE(path);
        auto started = std::chrono::steady_clock::now();
        auto response = live_request(get(path, 300ms));
        ASSERT_FALSE(response);
        EXPECT_TRUE(response.error().message.starts_with("Timeout was reached")) << response.error().message;
        EXPECT_LT(std::chrono::steady_clock::now() - started, 5s);
    }
}

TEST_F(LiveRequestTest, TransportFailuresAndUnusableRequestsAreErrors)
{
    // The inner block ends the server before its origin is used, which leaves an address where
    // nothing listens any more.
    std::string closed_origin;
    {
        FakeLiveServer gone([](httplib::Server&, FakeLiveServer&) {});
        closed_origin = gone.origin();
    }
    struct Case {
        const char* name;
        LiveRequest request;
    };
    // The line break in the last case would otherwise end the Authorization header and start a
    // second one, X-Injected. The HEAD case would reach the echo handler if it were sent, so the
    // hit count after the loop covers it too.
    const Case cases[] = {
        {"nothing listens", {"GET", closed_origin + "/echo", {}, std::nullopt, 5s}},
        {"another scheme", {"GET", "ftp://127.0.0.1/file"}},
        {"no host", {"GET", "http://"}},
        {"a method that is no token", {"GE T", url("/echo")}},
        {"a HEAD with a body", {"HEAD", url("/echo"), {}, "body"}},
        {"a header value with a line break", {"GET", url("/echo"), {{"Authorization", "Bearer t\r\nX-Injected: 1"}}}},
    };
    for (const auto& c : cases) {
        auto response = live_request(c.request);
        ASSERT_FALSE(response) << c.name;
        EXPECT_FALSE(response.error().message.empty()) << c.name;
    }
    // The unusable requests must fail before anything reaches an echo handler, not because of what
    // the server replied.
    EXPECT_EQ(echo_hits_, 0);
}

TEST_F(LiveRequestTest, SequentialRequestsReuseOneConnection)
{
    std::vector<std::string> ports;
    for (int i = 0; i < 3; ++i) {
        auto response = live_request(get("/peer"));
        ASSERT_TRUE(response) << response.error().message;
        ports.push_back(response->body);
    }
    EXPECT_EQ(ports[1], ports[0]);
    EXPECT_EQ(ports[2], ports[0]);
}

TEST_F(LiveRequestTest, NinthRequestWaitsForOneOfEightToFinish)
{
    // The 10 s timeout outlasts the 300 ms check below, so these requests keep their slots until
    // the test lets them go. Waiting for all eight to be held makes sure that the slots are taken
    // before the ninth starts.
    auto held = start_all(get("/hold", 10s), 8);
    ASSERT_TRUE(server_.wait_for_held(8, 5s));

    auto ninth = std::async(std::launch::async, [this] { return live_request(get("/echo", 10s)); });
    EXPECT_EQ(ninth.wait_for(300ms), std::future_status::timeout);
    // No hit on the server shows that the ninth request is waiting on the client's side and not
    // for a reply.
    EXPECT_EQ(echo_hits_, 0);

    // One finished request must be enough to let the ninth through; the other seven are still held
    // and are let go further down.
    server_.let_go(1);
    ASSERT_EQ(ninth.wait_for(5s), std::future_status::ready);
    auto response = ninth.get();
    ASSERT_TRUE(response) << response.error().message;
    EXPECT_EQ(response->body, "echo");

    server_.let_go(7);
    for (auto& future : held) {
        auto result = future.get();
        ASSERT_TRUE(result) << result.error().message;
        EXPECT_EQ(result->body, "held");
    }
}

TEST_F(LiveRequestTest, FailedRequestsGiveTheirSlotsBack)
{
    // Each get() waits for its request, so the eight have timed out before the next batch starts.
    for (auto& future : start_all(get("/slow", 300ms), 8))
        EXPECT_FALSE(future.get());

    auto held = start_all(get("/hold", 10s), 8);
    // If a failed request had kept its slot, fewer than eight could reach the server and this wait
    // would run out. The check does not stop the test, so the held requests are still let go and
    // collected.
    EXPECT_TRUE(server_.wait_for_held(8, 5s));
    server_.let_go(8);
    for (auto& future : held)
        EXPECT_TRUE(future.get());
}

} // namespace
} // namespace cv
