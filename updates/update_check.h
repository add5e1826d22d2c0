#pragma once

#include "updates/update_state.h"

#include <chrono>
#include <memory>

namespace cv {

inline constexpr std::chrono::seconds first_update_check_after{5};
inline constexpr std::chrono::seconds update_check_interval{21600};

// One check: the manifest, then the download and its signature when a newer version is
// offered. Everything it learns goes into the status and the update log; a failure never
// disturbs an update that is ready.
void check_for_update(UpdateState& state);

// The thread "app-update": a check 5 s after start, then one 6 hours after each check
// ended. Detached; when it cannot start, the program runs without checks.
void start_update_thread(std::shared_ptr<UpdateState> state);

} // namespace cv
