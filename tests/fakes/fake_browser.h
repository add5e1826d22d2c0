#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

namespace cv::test {

// What came back on one connection before the other side closed it.
struct RawReply {
    std::string bytes;
    // False when the wait ran out with the connection still open.
    bool closed = false;
};

// Connects to 127.0.0.1:port, sends the bytes (with `pause` between single bytes when it is
// not zero) and reads until the other side closes or `wait` runs out.
RawReply send_raw(uint16_t port, std::string_view bytes, std::chrono::milliseconds wait,
    std::chrono::milliseconds pause = std::chrono::milliseconds(0));

// A GET of an "http://127.0.0.1:PORT/..." URL as a browser would send it.
RawReply browse(const std::string& url, std::chrono::milliseconds wait = std::chrono::seconds(10));

// A browser that follows the start URL: the live server's page, then its redirect to the
// loopback callback. Gives the loopback reply.
RawReply follow_start_url(const std::string& url);

// The port of an "http://127.0.0.1:PORT/..." URL.
uint16_t url_port(const std::string& url);
// The loopback port that a sign-in's start URL names.
uint16_t start_url_port(const std::string& start_url);
std::string query_value(const std::string& url, const std::string& name);
// The status line's code and a header's value of a raw reply.
int reply_status(const std::string& bytes);
std::string reply_header(const std::string& bytes, const std::string& name);

} // namespace cv::test
