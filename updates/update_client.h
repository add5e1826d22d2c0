#pragma once

#include "base/error.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace cv {

inline constexpr std::chrono::seconds update_timeout{120};

// What a reply body is told per chunk: its length and the length the reply declared.
using ChunkSink = std::function<void(uint64_t length, std::optional<uint64_t> declared)>;

struct UpdateReply {
    long status = 0;
    std::string body;
};

// The update check's own HTTP client on libcurl: https only, the system's roots plus an
// optional extra root certificate, no redirects, no TLS session reuse (a change of trust
// takes effect at the next request), the header X-CV-Desktop with the running version,
// bodies up to the live link's cap, and a deadline for each whole request.
class UpdateClient {
public:
    struct Settings {
        std::string current;
        std::optional<std::string> extra_ca_pem;
        std::chrono::milliseconds timeout = update_timeout;
    };

    // Fails when the extra certificate holds no PEM certificate.
    static Result<UpdateClient> create(Settings settings);

    // Any status is a reply; errors are transport failures and a body over the cap.
    Result<UpdateReply> get(const std::string& url, const ChunkSink& on_chunk = {}) const;

private:
    explicit UpdateClient(Settings settings)
        : settings_(std::move(settings))
    {
    }
    Settings settings_;
};

} // namespace cv
