#pragma once

#include "appserver/desktop_state.h"
#include "base/app_exchange.h"

namespace cv {

// The page's desktop requests about the signed-in session.

// GET "info": the program, the live server and whether someone is signed in.
AppResponse info_request(DesktopState& state);
// POST "ws-url": a one-time WebSocket ticket from the live server, as the game socket's URL.
AppResponse ws_url_request(DesktopState& state);
// POST "sign-in": the browser sign-in; one at a time.
AppResponse sign_in_request(DesktopState& state);
// POST "sign-out"
AppResponse sign_out_request(DesktopState& state);

} // namespace cv
