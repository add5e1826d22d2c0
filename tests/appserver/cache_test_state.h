#pragma once

#include "appserver/desktop_state.h"
#include "tests/fakes/fake_clock.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace cv::test {

inline constexpr uint64_t start_ms = 1'700'000'000'000;

// A desktop state for the live server at `origin`, its cache under `data_dir`, on the given clock.
inline std::shared_ptr<DesktopState> state_on(const std::string& origin, const std::filesystem::path& data_dir, std::shared_ptr<FakeClock> clock)
{
    DesktopSettings settings{.origin = origin, .cache_dir = data_dir / "cache", .data_dir = data_dir, .version = "0.2.26"};
    auto state = new_desktop_state(std::move(settings), [](std::string_view) { return std::optional<AssetFile>(); },
        [](std::string_view) -> Result<void> { return {}; });
    state->clock = std::move(clock);
    return state;
}

// Polls, for at most five seconds, until the condition holds: for work on other threads.
inline bool eventually(const std::function<bool()>& condition)
{
    for (int i = 0; i < 500; ++i) {
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

} // namespace cv::test
