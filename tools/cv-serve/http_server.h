#pragma once

#include "base/app_exchange.h"
#include "base/error.h"
#include "base/file_descriptor.h"
#include "tools/cv-serve/request_head.h"

#include <chrono>
#include <functional>
#include <string>

namespace cv {

// A small HTTP/1.1 server for the app scheme on loopback. Each connection has a thread of its
// own, so a slow or idle one never holds up another; each request must arrive whole within
// `request_time_limit` of the server starting to wait for it. Heads, targets and bodies reach
// the handler as received (no decoding, no ranges of its own), and answers go out as the
// handler gives them, with their length, never compressed here: an answer that carries the
// stored brotli form of its body sends that form to a client that takes "br".
class HttpServer {
public:
    using Handler = std::function<AppResponse(const RequestHead& head, std::string body)>;

    static constexpr auto request_time_limit = std::chrono::seconds(10);
    static constexpr size_t head_limit = 64 * 1024;
    static constexpr size_t body_limit = 256 * 1024 * 1024;
    static constexpr int connection_limit = 512;

    // Listens on 127.0.0.1 at the port, or a free one for 0.
    static Result<HttpServer> listen(int port);

    int port() const { return port_; }
    // Accepts connections until the process ends.
    [[noreturn]] void run(Handler handler);

private:
    HttpServer(FileDescriptor fd, int port) : fd_(std::move(fd)), port_(port) {}
    FileDescriptor fd_;
    int port_;
};

// The status line and header lines of an answer as they go out, with its Content-Length (of
// the stored brotli form when `brotli`), and "Connection: close" unless kept alive.
std::string answer_head(const AppResponse& answer, bool brotli, bool keep_alive);

} // namespace cv
