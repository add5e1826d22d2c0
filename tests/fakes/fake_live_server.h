#pragma once

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace cv::test {

// A request as the fake live server received it.
struct RecordedRequest {
    std::string method;
    std::string target;
    httplib::Headers headers;
    std::string body;

    std::string header(const std::string& name) const;
    bool has_header(const std::string& name) const;
};

// The PEM files of a TLS server certificate and its key.
struct TlsFiles {
    std::string certificate;
    std::string key;
};

// A live server of the tests' own on 127.0.0.1 and a free port, serving the routes
// that the test registers, each request on its own thread. Unrouted paths get 404.
class FakeLiveServer {
public:
    using Routes = std::function<void(httplib::Server& server, FakeLiveServer& fake)>;

    explicit FakeLiveServer(const Routes& routes);
    // The same over TLS with the given certificate; its origin is "https://127.0.0.1:PORT".
    FakeLiveServer(const Routes& routes, const TlsFiles& tls);
    FakeLiveServer(const FakeLiveServer&) = delete;
    FakeLiveServer& operator=(const FakeLiveServer&) = delete;
    ~FakeLiveServer();

    // "http://127.0.0.1:PORT", or "https://" with TLS.
    std::string origin() const;

    // Every request handled so far, recorded before its answer went out.
    std::vector<RecordedRequest> requests();
    // How many requests for the path (the target without its query) were handled.
    size_t count(const std::string& path);

    // For handlers: blocks until the server stops (at most 20 s, so a broken time-out
    // fails the test instead of hanging it).
    void stall();

    // For handlers: a reply that sends its head and a few bytes, then stalls.
    void reply_then_stall(httplib::Response& response);

    // For handlers: counts the request as held and blocks until the test lets it go or
    // the server stops.
    void hold();
    // True once `count` requests are held, waiting at most `within`.
    bool wait_for_held(int count, std::chrono::milliseconds within);
    void let_go(int count);

private:
    void start(const Routes& routes);

    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = -1;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool stopping_ = false;
    int held_ = 0;
    int let_go_ = 0;
    std::vector<RecordedRequest> requests_;
};

// An origin on which nothing listens: a loopback port that was free a moment ago.
std::string unreachable_origin();

} // namespace cv::test
