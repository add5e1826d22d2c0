#pragma once

#include <chrono>
#include <cstdint>

namespace cv {

// Unix time in milliseconds from the system's wall clock.
uint64_t now_ms();

// The wall clock as a seam, so policies that depend on time, and workers that wait, can be
// tested at any moment without waiting.
class Clock {
public:
    virtual ~Clock() = default;
    virtual uint64_t now_ms() const = 0;
    // Blocks the calling thread for the duration as this clock measures it.
    virtual void sleep_for(std::chrono::milliseconds duration) const = 0;
};

class SystemClock final : public Clock {
public:
    uint64_t now_ms() const override { return cv::now_ms(); }
    void sleep_for(std::chrono::milliseconds duration) const override;
};

} // namespace cv
