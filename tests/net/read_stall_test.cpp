/*
 * Feeds ReadStall made-up times and byte counts, so a 30-second limit is tested without waiting.
 */
#include "net/read_stall.h"

#include <gtest/gtest.h>

namespace cv {
namespace {

using namespace std::chrono_literals;

TEST(ReadStall, StallsOnlyWhenNoByteMovedForLongerThanTheLimit)
{
    const ReadStall::TimePoint start{};
    struct Step {
        std::chrono::milliseconds at;
        int64_t received;
        int64_t sent;
        bool stalled;
    };
    // One object takes these steps in order, so each row depends on the earlier ones. Bytes sent
    // at 31s restart the silence and a byte received at 61s restarts it again. At 91s the silence
    // is exactly 30s, which still passes; one millisecond more stalls.
    const Step steps[] = {
        {10s, 0, 0, false},
        {30s, 0, 0, false},
        {31s, 0, 100, false},
        {60s, 0, 100, false},
        {61s, 1, 100, false},
        {91s, 1, 100, false},
        {91001ms, 1, 100, true},
    };
    ReadStall stall(30s, start);
    for (const auto& step : steps)
        EXPECT_EQ(stall.stalled(start + step.at, step.received, step.sent), step.stalled) << step.at.count();
}

TEST(ReadStall, SilenceFromTheStartCounts)
{
    const ReadStall::TimePoint start{};
    ReadStall stall(30s, start);
    EXPECT_TRUE(stall.stalled(start + 30001ms, 0, 0));
}

} // namespace
} // namespace cv
