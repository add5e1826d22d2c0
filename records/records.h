#pragma once

#include "base/error.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cv {

// The JSON records the shell stores and exchanges. Each field stands in the
// order its record is written; the JSON key is noted where it differs from
// the member's name.

// The stored session.
struct Token {
    std::string token;
    std::uint64_t expires_at = 0; // "expiresAt", Unix milliseconds
    std::string name;
    std::string server;
    bool operator==(const Token&) const = default;
};

// The live server's answer to the desktop token exchange.
struct Reply {
    std::string token;
    std::uint64_t expires_at = 0; // "expiresAt", Unix milliseconds
    std::string name;
    bool operator==(const Reply&) const = default;
};

// The WebSocket ticket answer.
struct T {
    std::string ticket;
    bool operator==(const T&) const = default;
};

// The page's request to open a link.
struct O {
    std::string url;
    bool operator==(const O&) const = default;
};

// The metadata of one cached response.
struct Meta {
    std::string path;
    std::optional<std::string> etag; // written as null when absent
    std::string content_type;
    std::uint64_t stored_ms = 0;
    std::uint64_t max_age = 0; // seconds
    std::uint64_t swr = 0;     // seconds
    bool immutable = false;
    std::string cache_control;
    bool operator==(const Meta&) const = default;
};

// One crash record, one line of the crash log.
struct Crash {
    std::uint64_t at = 0; // Unix seconds
    std::string version;
    std::string message;
    std::string source;
    bool operator==(const Crash&) const = default;
};

// The update-installing marker.
struct Marker {
    std::string from;
    std::string to;
    bool relaunch = false;
    std::uint64_t at = 0; // Unix seconds
    bool operator==(const Marker&) const = default;
};

// One art file of the art index.
struct Entry {
    std::string path;
    std::string sha256;
    std::uint64_t bytes = 0;
    bool operator==(const Entry&) const = default;
};

// The art index.
struct Index {
    std::uint32_t version = 0;
    std::string id;
    std::vector<Entry> entries;
    bool operator==(const Index&) const = default;
};

// Strict reading: the whole text is one JSON object (keys in any order,
// unknown keys skipped) or one JSON array of the values in field order.
// An error names the problem, what was expected, and its line and column;
// it never quotes the input's values.
Result<Token> read_token(std::string_view text);
Result<Reply> read_reply(std::string_view text);
Result<T> read_t(std::string_view text);
Result<O> read_o(std::string_view text);
Result<Meta> read_meta(std::string_view text);
Result<Crash> read_crash(std::string_view text);
Result<Marker> read_marker(std::string_view text);
Result<Index> read_index(std::string_view text);
Result<Entry> read_entry(std::string_view text);

// Compact writing: every key in field order, no whitespace, no line end.
// Invalid UTF-8 in a string is written as U+FFFD so the text always reads back.
std::string write_token(const Token& record);
std::string write_reply(const Reply& record);
std::string write_t(const T& record);
std::string write_o(const O& record);
std::string write_meta(const Meta& record);
std::string write_crash(const Crash& record);
std::string write_marker(const Marker& record);
std::string write_index(const Index& record);
std::string write_entry(const Entry& record);

} // namespace cv
