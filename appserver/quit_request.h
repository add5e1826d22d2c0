#pragma once

#include "appserver/app_handle.h"
#include "appserver/desktop_state.h"
#include "base/app_exchange.h"

#include <memory>

namespace cv {

// POST "quit": answers at once; a quarter of a second later the window closes as the window
// manager would close it, or, without a window that can close, the program exits with 0.
AppResponse quit_request(DesktopState& state);

// The quit itself, after the delay; on the calling thread.
void quit_soon(const std::shared_ptr<AppHandle>& handle);

} // namespace cv
