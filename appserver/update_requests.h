#pragma once

#include "appserver/desktop_state.h"
#include "base/app_exchange.h"

namespace cv {

// The page's desktop requests about self-update, answered through the update hook; without
// one, updates are off.

// GET "update": the update status.
AppResponse update_request(DesktopState& state);
// POST "update/later": install when the program closes.
AppResponse update_later_request(DesktopState& state);
// POST "update/restart": install the ready update now; the program restarts shortly after.
AppResponse update_restart_request(DesktopState& state);

} // namespace cv
