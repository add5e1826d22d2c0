#pragma once

#include "appserver/desktop_state.h"
#include "base/app_exchange.h"

#include <memory>

namespace cv {

// A GET of an art path: the art store's verified blob, its error, or, for a path its index
// does not list, the cached forwarding with the store's local copy standing in when that
// fails.
AppResponse art_route(const std::shared_ptr<DesktopState>& state, const AppRequest& request);

} // namespace cv
