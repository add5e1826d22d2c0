/*
 * Runs the caller's open step until it succeeds or has failed three times, and hands each growing
 * pause to the caller's wait function.
 */
#include "shell/window_attempts.h"

#include "base/log.h"

namespace cv {

Result<void> open_with_retries(const std::function<Result<void>()>& open, const std::function<void(std::chrono::milliseconds)>& wait)
{
    constexpr int attempts = 3;
    for (int attempt = 1;; ++attempt) {
        auto opened = open();
        // Tested before the pause, so the third failure returns without another log line or wait.
        if (opened || attempt == attempts)
            return opened;
        log_line("the window could not open (" + opened.error().message + "); trying again");
        wait(std::chrono::milliseconds(1000 * attempt));
    }
}

} // namespace cv
