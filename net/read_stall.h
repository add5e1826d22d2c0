#pragma once

#include <chrono>
#include <cstdint>

namespace cv {

// The per-read time-out of a transfer: it has stalled once no byte has been received or
// sent for longer than the limit.
class ReadStall {
public:
    using TimePoint = std::chrono::steady_clock::time_point;

    ReadStall(std::chrono::milliseconds limit, TimePoint start)
        : limit_(limit)
        , last_progress_(start)
    {
    }

    // Notes the transfer's byte counts so far at `now`.
    bool stalled(TimePoint now, int64_t received, int64_t sent);

private:
    std::chrono::milliseconds limit_;
    TimePoint last_progress_;
    int64_t received_ = 0;
    int64_t sent_ = 0;
};

} // namespace cv
