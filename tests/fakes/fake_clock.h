#pragma once

#include "base/clock.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace cv::test {

// A clock that stands still until the test moves it. A sleeping thread wakes once the test
// has moved the clock past its deadline, so waits of minutes take no time at all.
class FakeClock final : public Clock {
public:
    explicit FakeClock(uint64_t now_ms) : now_ms_(now_ms) {}

    uint64_t now_ms() const override;
    void sleep_for(std::chrono::milliseconds duration) const override;

    void set(uint64_t now_ms);
    void advance(std::chrono::milliseconds duration);
    // True once `count` threads sleep on this clock, waiting at most `within` of real time.
    bool wait_for_sleepers(int count, std::chrono::milliseconds within) const;

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    uint64_t now_ms_;
    mutable int sleepers_ = 0;
};

} // namespace cv::test
