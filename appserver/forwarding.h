#pragma once

#include "appserver/desktop_state.h"
#include "base/app_exchange.h"

namespace cv {

// Sends the page's request on to the live server and gives its answer back to the page.
AppResponse forward_to_live_server(DesktopState& state, const AppRequest& request);

// A Location of the live server's reply as the page should see it: the origin is cut off where
// it ends at a boundary, so an absolute link on the live server becomes a path of the app.
std::string rewrite_location(std::string_view location, std::string_view origin);

} // namespace cv
