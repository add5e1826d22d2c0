#pragma once

#include "records/records.h"

#include <cstdint>
#include <string>

namespace cv::test {

// The entries that the crash test's writer stores over and over: each version of a key has a
// body of its own content and length, so a body under another version's Meta shows at once.
inline constexpr int crash_key_count = 6;

inline std::string crash_key(int index)
{
    return "key" + std::to_string(index);
}

inline std::string crash_body(int index, uint64_t version)
{
    size_t size = 1000 + static_cast<size_t>((version * 7919 + static_cast<uint64_t>(index) * 104729) % 200'000);
    std::string body = "k" + std::to_string(index) + "v" + std::to_string(version) + ";";
    body.resize(size, static_cast<char>('a' + (version + static_cast<uint64_t>(index)) % 26));
    return body;
}

inline Meta crash_meta(int index, uint64_t version, uint64_t stored_ms)
{
    return Meta{.path = "/game/k" + std::to_string(index), .etag = std::to_string(version), .content_type = "application/octet-stream",
        .stored_ms = stored_ms, .max_age = 60};
}

} // namespace cv::test
