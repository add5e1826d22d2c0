#pragma once

#include "base/error.h"

#include <chrono>
#include <functional>

namespace cv {

// Opens the window in at most three attempts, waiting 1000 ms after the first failure and
// 2000 ms after the second; the third failure is the result.
Result<void> open_with_retries(const std::function<Result<void>()>& open, const std::function<void(std::chrono::milliseconds)>& wait);

} // namespace cv
