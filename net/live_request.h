#pragma once

#include "base/error.h"
#include "base/headers.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace cv {

struct LiveRequest {
    std::string method;
    std::string url;
    // Set after X-CV-Desktop, in this order; a later header replaces an earlier one of the same name.
    Headers headers;
    // Absent: no body at all. Present and empty: an empty body with a Content-Length of 0.
    std::optional<std::string> body;
    // The deadline of the whole request: connecting, sending, waiting and reading the body.
    std::optional<std::chrono::milliseconds> timeout;
};

struct LiveResponse {
    uint16_t status = 0;
    // Final reply's header lines in order: names in lower case, values trimmed.
    Headers headers;
    // Decoded when the server sent it compressed.
    std::string body;
};

// The largest body handed back; a longer one is the error "response too large".
inline constexpr size_t live_body_limit = 134'217'728;

// Appends a chunk of a reply body; false, leaving the body alone, when the body would pass
// the limit.
bool append_within_body_limit(std::string& body, std::string_view chunk);

// Sends a request to the live server through the process's one agent, once one of the
// gate's 8 slots is free. Every reply is a response, whatever its status; errors are
// transport failures, a body over the limit and unusable requests.
Result<LiveResponse> live_request(const LiveRequest& request);

} // namespace cv
