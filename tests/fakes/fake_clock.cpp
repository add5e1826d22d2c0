#include "tests/fakes/fake_clock.h"

namespace cv::test {

uint64_t FakeClock::now_ms() const
{
    std::lock_guard lock(mutex_);
    return now_ms_;
}

void FakeClock::sleep_for(std::chrono::milliseconds duration) const
{
    std::unique_lock lock(mutex_);
    uint64_t deadline = now_ms_ + static_cast<uint64_t>(duration.count());
    ++sleepers_;
    changed_.notify_all();
    changed_.wait(lock, [&] { return now_ms_ >= deadline; });
    --sleepers_;
}

void FakeClock::set(uint64_t now_ms)
{
    {
        std::lock_guard lock(mutex_);
        now_ms_ = now_ms;
    }
    changed_.notify_all();
}

void FakeClock::advance(std::chrono::milliseconds duration)
{
    {
        std::lock_guard lock(mutex_);
        now_ms_ += static_cast<uint64_t>(duration.count());
    }
    changed_.notify_all();
}

bool FakeClock::wait_for_sleepers(int count, std::chrono::milliseconds within) const
{
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, within, [&] { return sleepers_ >= count; });
}

} // namespace cv::test
