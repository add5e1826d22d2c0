#pragma once

#include <cstdint>

namespace cv {

// Unix time in milliseconds from the system's wall clock.
uint64_t now_ms();

// The wall clock as a seam, so policies that depend on time can be tested at any moment.
class Clock {
public:
    virtual ~Clock() = default;
    virtual uint64_t now_ms() const = 0;
};

class SystemClock final : public Clock {
public:
    uint64_t now_ms() const override { return cv::now_ms(); }
};

} // namespace cv
