#pragma once

#include "base/headers.h"

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

namespace cv {

// The request line and header lines of an HTTP/1.x request, as received: the target is not
// decoded or normalised, header names keep their case.
struct RequestHead {
    std::string method;
    std::string target;
    // 0 for HTTP/1.0, 1 for HTTP/1.1.
    int minor_version = 1;
    Headers headers;
};

// Reads a head up to (not including) the empty line that ends it; lines end with CRLF or LF.
// The error is the status to answer: 400, or 505 for another HTTP version.
std::expected<RequestHead, uint16_t> parse_request_head(std::string_view head);

// How the body after the head is delimited.
struct BodyFraming {
    enum class Kind { None, Length, Chunked };
    Kind kind = Kind::None;
    uint64_t length = 0;
};

// From Content-Length and Transfer-Encoding: neither gives no body. 400 for a length that is
// not a number, two different lengths, both headers at once, or a coding other than chunked.
std::expected<BodyFraming, uint16_t> body_framing(const RequestHead& head);

// Whether the connection stays open after the answer.
bool keeps_alive(const RequestHead& head);

// Whether the request's Accept-Encoding takes "br" (or "*") with a weight above 0.
bool accepts_brotli(const Headers& headers);

} // namespace cv
