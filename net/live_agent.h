#pragma once

#include "net/curl_pool.h"
#include "net/live_request.h"

#include <chrono>

namespace cv {

inline constexpr std::chrono::milliseconds live_connect_timeout{10'000};
inline constexpr std::chrono::milliseconds live_read_timeout{30'000};

// An HTTP/1.1 client on libcurl that keeps connections for reuse: 10 s to connect, no
// redirects, gzip offered and decoded, bodies up to `live_body_limit`, and a transfer
// ends when no byte has moved for `read_timeout`. Safe to use from many threads.
class LiveAgent {
public:
    explicit LiveAgent(std::chrono::milliseconds read_timeout);

    // Sends the request and reads the whole reply; see `live_request`.
    Result<LiveResponse> perform(const LiveRequest& request);

private:
    std::chrono::milliseconds read_timeout_;
    CurlPool pool_;
};

} // namespace cv
