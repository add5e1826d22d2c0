/*
 * Runs install_update_soon on its own thread against a fake clock and a hook that counts restarts,
 * to pin down when the restart comes and what reaches stderr. The clock moves only once the worker
 * sleeps on it, and the thread is joined before the captured output is read.
 */
#include "appserver/install_update_soon.h"
#include "tests/appserver/cache_test_state.h"
#include "tests/fakes/fake_clock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace cv;
using namespace std::chrono_literals;
using cv::test::FakeClock;
using cv::test::start_ms;

namespace {

class FakeUpdateHook final : public UpdateHook {
public:
    explicit FakeUpdateHook(Result<void> outcome) : outcome_(std::move(outcome)) {}
    std::optional<nlohmann::json> update_status() override { return std::nullopt; }
    Result<void> restart_now() override
    {
        ++restarts;
        return outcome_;
    }
    void install_later() override {}

    // Atomic because the worker thread raises it while the test thread reads it.
    std::atomic<int> restarts{0};

private:
    Result<void> outcome_;
};

} // namespace

TEST(InstallUpdateSoon, AsksTheHookToRestartAfterOneAndAHalfSecondsAndReportsItsError)
{
    struct Case {
        Result<void> outcome;
        std::string written;
    };
    std::vector<Case> cases{
        {{}, ""},
        {fail("the installer is missing"), "[cv-desktop] update not installed: the installer is missing\n"},
    };
    for (const auto& c : cases) {
        FakeClock clock(start_ms);
        auto hook = std::make_shared<FakeUpdateHook>(c.outcome);
        testing::internal::CaptureStderr();
        std::thread install([&] { install_update_soon(hook, clock); });
        // Had the clock moved before the worker began its sleep, the deadline would land later
        // than the test expects.
        ASSERT_TRUE(clock.wait_for_sleepers(1, 5s));
        // At 1499 ms the worker must still be asleep; the next millisecond makes 1500 and releases
        // it.
        clock.advance(1499ms);
        EXPECT_TRUE(clock.wait_for_sleepers(1, 0ms));
        EXPECT_EQ(hook->restarts.load(), 0);
        clock.advance(1ms);
        install.join();
        EXPECT_EQ(hook->restarts.load(), 1);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.written);
    }
}
