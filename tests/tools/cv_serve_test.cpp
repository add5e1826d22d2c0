// cv-serve's own HTTP: what it reads of a request and how it answers, first as pure rules,
// then through the real tool over raw loopback connections.

#include "shell/brotli_stream.h"
#include "tests/fakes/fake_live_server.h"
#include "tests/fakes/loopback_socket.h"
#include "tests/fakes/serve_process.h"
#include "tests/fakes/temp_folder.h"
#include "tools/cv-serve/request_head.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <netinet/in.h>
#include <poll.h>
#include <regex>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace cv;
using namespace std::chrono_literals;
using cv::test::FakeLiveServer;
using cv::test::ServeProcess;
using cv::test::TempFolder;

namespace {

// send may take just part of the text, so the loop drops what went out and tries the rest; an
// error ends it silently. MSG_NOSIGNAL turns a write to a closed connection into an error return,
// where SIGPIPE would otherwise end the test program. The slow-connection test can write to such
// sockets.
void send_text(int fd, std::string_view text)
{
    while (!text.empty()) {
        ssize_t sent = ::send(fd, text.data(), text.size(), MSG_NOSIGNAL);
        if (sent <= 0)
            return;
        text.remove_prefix(static_cast<size_t>(sent));
    }
}

// Everything the server sends until it closes, waiting at most `limit`.
std::string read_to_end(int fd, std::chrono::milliseconds limit = 20s)
{
    std::string received;
    // Fixed before the loop, so a server that sends a little at a time cannot stretch the whole
    // wait beyond the limit.
    auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        pollfd entry{fd, POLLIN, 0};
        // The time left is checked first because poll takes a negative timeout as no limit.
        // Running out of time, an error and a close by the server all end the loop, and the caller
        // gets what came before.
        if (left <= 0 || ::poll(&entry, 1, static_cast<int>(left)) <= 0)
            break;
        char piece[65536];
        ssize_t got = ::recv(fd, piece, sizeof piece, 0);
        if (got <= 0)
            break;
        received.append(piece, static_cast<size_t>(got));
    }
    return received;
}

// A status of 0 means the text held no complete head, so a comparison with a real status fails.
struct RawAnswer {
    int status = 0;
    std::string head;
    std::string body;

    std::string header(std::string_view name) const
    {
        // The line end in front keeps the name from matching the tail of a longer one. The name
        // enters the pattern unescaped, so it must hold no regex characters. A missing header
        // gives "(none)", one with an empty value an empty string.
        std::regex line("\r\n" + std::string(name) + ": ([^\r]*)\r\n", std::regex::icase);
        std::smatch found;
        return std::regex_search(head, found, line) ? found[1].str() : "(none)";
    }
};

RawAnswer parse_answer(const std::string& text)
{
    RawAnswer answer;
    auto end = text.find("\r\n\r\n");
    // Twelve characters are the least that hold a status: in "HTTP/1.1 200" the code takes places
    // 9 to 11.
    if (text.size() < 12 || end == std::string::npos)
        return answer;
    answer.status = std::stoi(text.substr(9, 3));
    // Keeps the line end of the last header, which header() needs to find that line.
    answer.head = text.substr(0, end + 2);
    // Not cut at Content-Length, so surplus bytes show up when a test compares the body.
    answer.body = text.substr(end + 4);
    return answer;
}

// One request on a connection of its own that the server closes after the answer.
RawAnswer exchange(int port, std::string_view request)
{
    int fd = cv::test::connect_to_loopback(port);
    send_text(fd, request);
    // The request has to ask for "Connection: close"; on a connection kept open, read_to_end could
    // wait out its 20 seconds.
    auto answer = parse_answer(read_to_end(fd));
    ::close(fd);
    return answer;
}

std::string get_request(std::string_view target, std::string_view extra_headers = "")
{
    // extra_headers must be whole lines with their own line ends, because the line end added last
    // is the blank line that closes the head.
    return "GET " + std::string(target) + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n" + std::string(extra_headers) + "\r\n";
}

std::string thousand_bytes()
{
    std::string body(1000, '\0');
    // A byte tells its place in a run of 26, so a slice cut one off differs: byte 990 is 'c', as
    // 990 % 26 is 2.
    for (size_t i = 0; i < body.size(); ++i)
        body[i] = static_cast<char>('a' + i % 26);
    return body;
}

// The order of the members matters: serve is given the origin of live and a path inside folder, so
// both must exist before it, and C++ destroys them in reverse, serve first.
class CvServe : public testing::Test {
protected:
    FakeLiveServer live{[](httplib::Server& server, FakeLiveServer&) {
        server.Get("/art/range.bin", [](const httplib::Request&, httplib::Response& response) {
            response.set_header("Cache-Control", "max-age=600");
            response.set_content(thousand_bytes(), "application/octet-stream");
        });
        server.Get("/api/text", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(std::string(20'000, 't'), "text/plain");
        });
        server.Post("/api/echo", [](const httplib::Request& request, httplib::Response& response) {
            response.set_content("got " + std::to_string(request.body.size()) + ": " + request.body, "text/plain");
        });
    }};
    TempFolder folder;
    ServeProcess serve{CV_SERVE_PROGRAM, live.origin(), folder.path() / "data", {{"CV_DESKTOP_PREFETCH", "0"}}};
};

} // namespace

TEST(RequestHead, ReadsTheRequestLineAndHeadersAsReceived)
{
    // Percent codes and dots in the target stay as they are, the blanks around the Range value go,
    // and X-Empty is kept with an empty value.
    auto head = parse_request_head("GET /a%0Ab/../c?x=1 HTTP/1.1\r\nHost: h\r\nRange:  bytes=0-1 \r\nX-Empty:\r\n");
    ASSERT_TRUE(head);
    EXPECT_EQ(head->method, "GET");
    EXPECT_EQ(head->target, "/a%0Ab/../c?x=1");
    EXPECT_EQ(head->minor_version, 1);
    EXPECT_EQ(head->headers, (Headers{{"Host", "h"}, {"Range", "bytes=0-1"}, {"X-Empty", ""}}));
    EXPECT_TRUE(parse_request_head("POST / HTTP/1.0\nA: b\n"));

    struct Case {
        const char* head;
        uint16_t status;
    };
    // HTTP/2.0 is well formed but not supported, hence 505; the other rows, FTP/1.0 included,
    // count as malformed and get 400.
    const Case refused[] = {
        {"", 400},
        {"GET /\r\n", 400},
        {"GET  / HTTP/1.1\r\n", 400},
        {"GET x HTTP/1.1\r\n", 400},
        {"G@T / HTTP/1.1\r\n", 400},
        {"GET / HTTP/2.0\r\n", 505},
        {"GET / FTP/1.0\r\n", 400},
        {"GET / HTTP/1.1\r\nNo colon\r\n", 400},
        {"GET / HTTP/1.1\r\nBad name: v\r\n", 400},
        {"GET / HTTP/1.1\r\nA: b\r\n folded\r\n", 400},
        {"GET / HTTP/1.1\r\nA: b\rc\r\n", 400},
    };
    for (const auto& c : refused) {
        auto parsed = parse_request_head(c.head);
        EXPECT_FALSE(parsed) << c.head;
        if (!parsed)
            EXPECT_EQ(parsed.error(), c.status) << c.head;
    }
}

TEST(RequestHead, FramesTheBodyByItsLengthOrChunksAndRefusesWhatIsAmbiguous)
{
    using Kind = BodyFraming::Kind;
    struct Case {
        const char* headers;
        std::optional<Kind> kind;
        uint64_t length;
    };
    // Equal lengths, repeated or listed, count as one. 12 beside 13, or a length beside chunked,
    // is refused because the end of the body could be read in two ways. The row of nines is more
    // than 64 bits hold and must be refused, not wrapped.
    const Case cases[] = {
        {"", Kind::None, 0},
        {"Content-Length: 12\r\n", Kind::Length, 12},
        {"Content-Length: 12\r\ncontent-length: 12\r\n", Kind::Length, 12},
        {"Content-Length: 12, 12\r\n", Kind::Length, 12},
        {"Transfer-Encoding: Chunked\r\n", Kind::Chunked, 0},
        {"Content-Length: 12\r\nContent-Length: 13\r\n", std::nullopt, 0},
        {"Content-Length: 12, 13\r\n", std::nullopt, 0},
        {"Content-Length: -1\r\n", std::nullopt, 0},
        {"Content-Length: +1\r\n", std::nullopt, 0},
        {"Content-Length: 99999999999999999999999\r\n", std::nullopt, 0},
        {"Content-Length:\r\n", std::nullopt, 0},
        {"Transfer-Encoding: gzip\r\n", std::nullopt, 0},
        {"Transfer-Encoding: gzip, chunked\r\n", std::nullopt, 0},
        {"Transfer-Encoding: chunked\r\nContent-Length: 3\r\n", std::nullopt, 0},
    };
    for (const auto& c : cases) {
        auto head = parse_request_head(std::string("POST / HTTP/1.1\r\n") + c.headers);
        ASSERT_TRUE(head) << c.headers;
        auto framing = body_framing(*head);
        EXPECT_EQ(framing.has_value(), c.kind.has_value()) << c.headers;
        if (framing && c.kind) {
            EXPECT_EQ(framing->kind, *c.kind) << c.headers;
            EXPECT_EQ(framing->length, c.length) << c.headers;
        }
        if (!framing)
            EXPECT_EQ(framing.error(), 400) << c.headers;
    }
    auto old = parse_request_head("POST / HTTP/1.0\r\nTransfer-Encoding: chunked\r\n");
    EXPECT_FALSE(body_framing(*old));
}

TEST(RequestHead, ConnectionsAndCodingsFollowTheirHeaders)
{
    // The text starts with the minor version, so "1\r\n" completes "HTTP/1.1". The result is
    // dereferenced unchecked, so the text must make a valid head.
    auto head = [](std::string text) { return *parse_request_head("GET / HTTP/1." + text); };
    EXPECT_TRUE(keeps_alive(head("1\r\n")));
    EXPECT_FALSE(keeps_alive(head("1\r\nConnection: Close\r\n")));
    EXPECT_FALSE(keeps_alive(head("0\r\n")));
    EXPECT_TRUE(keeps_alive(head("0\r\nConnection: keep-alive\r\n")));

    struct Case {
        const char* accept_encoding;
        bool brotli;
    };
    // A weight of zero means not acceptable. An entry that names br outranks the wildcard, so
    // "br;q=0, *" is a refusal although "*" alone accepts.
    const Case cases[] = {
        {"gzip, deflate, br", true},
        {"BR", true},
        {"br;q=0.5", true},
        {"br;q=0", false},
        {"br; q=0.000", false},
        {"gzip", false},
        {"*", true},
        {"*;q=0", false},
        {"br;q=0, *", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(accepts_brotli(Headers{{"Accept-Encoding", c.accept_encoding}}), c.brotli) << c.accept_encoding;
    EXPECT_FALSE(accepts_brotli(Headers{}));
}

TEST_F(CvServe, RangeHeadersReachTheRouterUntouched)
{
    auto primed = exchange(serve.port(), get_request("/art/range.bin"));
    ASSERT_EQ(primed.status, 200);
    struct Case {
        const char* range;
        int status;
        std::string body;
        std::string content_range;
    };
    // The file has bytes 0 to 999. An end of 2^64 - 1 is cut to 999, "990-" gives the last ten
    // bytes, and "5000-" starts past the end, hence 416 with just the size. The malformed range
    // and the list of two are passed over, and the whole file comes with 200.
    const Case cases[] = {
        {"bytes=0-18446744073709551615", 206, thousand_bytes(), "bytes 0-999/1000"},
        {"bytes=-5--1", 200, thousand_bytes(), "(none)"},
        {"bytes=990-", 206, thousand_bytes().substr(990), "bytes 990-999/1000"},
        {"bytes=5000-", 416, "", "bytes */1000"},
        {"bytes=0-1,3-4", 200, thousand_bytes(), "(none)"},
    };
    for (const auto& c : cases) {
        auto answer = exchange(serve.port(), get_request("/art/range.bin", std::string("Range: ") + c.range + "\r\n"));
        EXPECT_EQ(answer.status, c.status) << c.range;
        EXPECT_EQ(answer.body, c.body) << c.range;
        EXPECT_EQ(answer.header("Content-Range"), c.content_range) << c.range;
        EXPECT_EQ(answer.header("Content-Length"), std::to_string(c.body.size())) << c.range;
    }
}

TEST_F(CvServe, TargetsGoToTheRouterAndTheLiveServerAsReceived)
{
    auto line_end = exchange(serve.port(), get_request("/__desktop/a%0D%0Ab"));
    EXPECT_EQ(line_end.status, 404);
    EXPECT_EQ(line_end.body, R"({"error":"not found"})");

    // The recorded target is compared whole, dots and query included; a path resolved on the way
    // would no longer match.
    auto dotted = exchange(serve.port(), get_request("/game/../../api/text?v=1"));
    EXPECT_EQ(dotted.status, 200);
    EXPECT_EQ(dotted.header("X-CV-Cache"), "(none)");
    // The shell's own art-index fetch at start may arrive after the page's request.
    auto requests = live.requests();
    EXPECT_TRUE(std::any_of(requests.begin(), requests.end(),
        [](const auto& request) { return request.target == "/game/../../api/text?v=1"; }));
}

TEST_F(CvServe, BodiesAreFramedByLengthOrChunksAndAmbiguousOnesRefused)
{
    auto post = [&](std::string headers, std::string body) {
        return exchange(serve.port(), "POST /api/echo HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n" + headers + "\r\n" + body);
    };
    // Neither header: an empty body, not one read until the client gives up.
    auto unframed = post("", "");
    EXPECT_EQ(unframed.status, 200);
    EXPECT_EQ(unframed.body, "got 0: ");

    EXPECT_EQ(post("Content-Length: 5\r\n", "hello").body, "got 5: hello");
    // The first chunk gives "hel", the second "lo", and the zero ends the data. The extension x=1
    // and the trailer are consumed without reaching the five bytes echoed.
    EXPECT_EQ(post("Transfer-Encoding: chunked\r\n", "3;x=1\r\nhel\r\n2\r\nlo\r\n0\r\nTrailer: t\r\n\r\n").body, "got 5: hello");
    // Six bytes are sent, so the second length would fit, yet two different lengths are refused
    // all the same.
    EXPECT_EQ(post("Content-Length: 5\r\nContent-Length: 6\r\n", "hello!").status, 400);
    EXPECT_EQ(post("Transfer-Encoding: gzip\r\n", "hello").status, 400);
    EXPECT_EQ(post("Transfer-Encoding: chunked\r\n", "zz\r\nhello\r\n0\r\n\r\n").status, 400);
}

TEST_F(CvServe, SlowConnectionsTimeOutWithoutHoldingUpAnyoneElse)
{
    constexpr int slow_count = 64;
    std::vector<int> slow;
    for (int i = 0; i < slow_count; ++i) {
        slow.push_back(cv::test::connect_to_loopback(serve.port()));
        // The blank line that ends a head is left out, so the server has to go on waiting.
        send_text(slow.back(), "GET /__desktop/info HTTP/1.1\r\n");
    }
    std::atomic<bool> done{false};
    std::thread trickle([&] {
        // A header line every two seconds: never a whole request.
        for (int round = 0; !done && round < 15; ++round) {
            for (int fd : slow)
                send_text(fd, "X-Slow: " + std::to_string(round) + "\r\n");
            // Waits in steps of 100 ms so that the thread notices done soon and the join below is
            // short.
            for (int wait = 0; !done && wait < 20; ++wait)
                std::this_thread::sleep_for(100ms);
        }
    });

    auto normal = exchange(serve.port(), get_request("/__desktop/info"));
    // Answered while every slow connection still waits for its end.
    int still_open = 0;
    for (int fd : slow) {
        pollfd entry{fd, POLLIN, 0};
        // With no waiting time poll returns 0 when there is nothing to read. An answer or a close
        // by the server would make the socket readable and lower the count.
        still_open += ::poll(&entry, 1, 0) == 0;
    }
    EXPECT_EQ(normal.status, 200);
    EXPECT_EQ(still_open, slow_count);

    // Each slow request is cut off on its own and told so.
    int timed_out = 0;
    for (int fd : slow)
        timed_out += parse_answer(read_to_end(fd)).status == 408;
    done = true;
    // The thread must end before the descriptors are closed, or it could write to a number already
    // reused. Between its start and this join the checks are EXPECT, since an early return from
    // ASSERT would destroy a joinable thread and terminate the program.
    trickle.join();
    for (int fd : slow)
        ::close(fd);
    EXPECT_EQ(timed_out, slow_count);
}

TEST_F(CvServe, EmbeddedFilesGoAsTheirStoredBrotliToClientsThatTakeItAndNothingIsCompressedHere)
{
    auto page = exchange(serve.port(), get_request("/"));
    std::smatch found;
    ASSERT_TRUE(std::regex_search(page.body, found, std::regex(R"re(src="(/assets/main-[^"]+\.js)")re"))) << page.body;
    auto script = found[1].str();

    auto identity = exchange(serve.port(), get_request(script));
    ASSERT_EQ(identity.status, 200);
    EXPECT_EQ(identity.header("Content-Encoding"), "(none)");
    // Sent with the uncompressed form too, so that a cache in between knows the answer depends on
    // what the client accepts.
    EXPECT_EQ(identity.header("Vary"), "Accept-Encoding");
    EXPECT_GT(identity.body.size(), 1000u);

    auto compressed = exchange(serve.port(), get_request(script, "Accept-Encoding: gzip, deflate, br\r\n"));
    ASSERT_EQ(compressed.status, 200);
    EXPECT_EQ(compressed.header("Content-Encoding"), "br");
    EXPECT_EQ(compressed.header("Content-Length"), std::to_string(compressed.body.size()));
    EXPECT_LT(compressed.body.size(), identity.body.size());
    EXPECT_EQ(brotli_decompress(compressed.body), identity.body);
    EXPECT_EQ(compressed.header("Content-Type"), identity.header("Content-Type"));

    auto refused = exchange(serve.port(), get_request(script, "Accept-Encoding: br;q=0\r\n"));
    EXPECT_EQ(refused.header("Content-Encoding"), "(none)");
    EXPECT_EQ(refused.body, identity.body);

    // HEAD has to announce the length of the brotli form that GET would send, with no body after
    // it.
    auto head = exchange(serve.port(), "HEAD " + script + " HTTP/1.1\r\nConnection: close\r\nAccept-Encoding: br\r\n\r\n");
    EXPECT_EQ(head.status, 200);
    EXPECT_EQ(head.header("Content-Length"), compressed.header("Content-Length"));
    EXPECT_TRUE(head.body.empty());

    // A forwarded answer goes as the live server sent it, whatever the client takes.
    auto forwarded = exchange(serve.port(), get_request("/api/text", "Accept-Encoding: br, gzip\r\n"));
    EXPECT_EQ(forwarded.status, 200);
    EXPECT_EQ(forwarded.header("Content-Encoding"), "(none)");
    EXPECT_EQ(forwarded.body, std::string(20'000, 't'));
}

TEST_F(CvServe, KeptAliveConnectionsAnswerRequestsInTurn)
{
    int fd = cv::test::connect_to_loopback(serve.port());
    // Both requests go out in one piece, so the second is already waiting while the first is
    // answered. Its "Connection: close" lets read_to_end finish.
    send_text(fd, "GET /__desktop/x HTTP/1.1\r\n\r\nGET /__desktop/y HTTP/1.1\r\nConnection: close\r\n\r\n");
    auto both = read_to_end(fd);
    ::close(fd);
    auto first = parse_answer(both);
    EXPECT_EQ(first.status, 404);
    // Starts after the eight characters of the first "HTTP/1.1", so the next match is the second
    // answer's status line.
    auto second_start = both.find("HTTP/1.1", 8);
    ASSERT_NE(second_start, std::string::npos);
    auto second = parse_answer(both.substr(second_start));
    EXPECT_EQ(second.status, 404);
    EXPECT_EQ(second.header("Connection"), "close");
}
