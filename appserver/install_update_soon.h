#pragma once

#include "appserver/update_hook.h"
#include "base/clock.h"

#include <memory>

namespace cv {

// The body of the thread that update/restart starts: 1.5 s after the page got its answer,
// asks the hook to install the ready update and restart; an error is logged.
void install_update_soon(const std::shared_ptr<UpdateHook>& hook, const Clock& clock);

} // namespace cv
