/*
 * Reads the system's wall clock and puts the calling thread to sleep.
 */
#include "base/clock.h"

#include <thread>

namespace cv {

uint64_t now_ms()
{
    auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(since_epoch).count();
    // A clock set before 1970 counts negative; the cast alone would turn that into a huge time.
    return ms < 0 ? 0 : static_cast<uint64_t>(ms);
}

void SystemClock::sleep_for(std::chrono::milliseconds duration) const
{
    std::this_thread::sleep_for(duration);
}

} // namespace cv
