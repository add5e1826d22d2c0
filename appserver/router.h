#pragma once

#include "appserver/desktop_state.h"
#include "base/app_exchange.h"

#include <memory>

namespace cv {

// Answers every request of the page but the quit request; never fails.
AppResponse handle_request(const std::shared_ptr<DesktopState>& state, const AppRequest& request);

} // namespace cv
