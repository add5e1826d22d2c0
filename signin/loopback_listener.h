#pragma once

#include "base/error.h"
#include "base/file_descriptor.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace cv {

// The longest request line the listener reads, line feed included.
inline constexpr size_t loopback_line_limit = 8192;

// The listener on 127.0.0.1 that one browser sign-in returns to.
class LoopbackListener {
public:
    // Bound to a free port, not blocking.
    static Result<LoopbackListener> open();

    uint16_t port() const { return port_; }

    // Serves connections, several at a time, until the browser's GET of "/captured", which
    // gets its page; every other request gets "404 Not Found" and the waiting goes on. A
    // connection that gives no whole request line of at most 8 KiB within `per_connection`
    // (or before `deadline`) is closed without a reply. Gives the callback's query, or the
    // time-out message once `deadline` passes; the listener is closed either way.
    Result<std::string> wait_for_callback(std::chrono::steady_clock::time_point deadline, std::chrono::milliseconds per_connection);

private:
    LoopbackListener(FileDescriptor fd, uint16_t port) : fd_(std::move(fd)), port_(port) {}

    FileDescriptor fd_;
    uint16_t port_ = 0;
};

// The exact bytes of one reply on a loopback connection.
std::string loopback_reply_bytes(std::string_view status, std::string_view body);

} // namespace cv
