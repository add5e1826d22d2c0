#pragma once

#include "appserver/desktop_state.h"
#include "base/app_exchange.h"

#include <string_view>

namespace cv {

// The page's requests under "/__desktop/", by the name after that prefix.
AppResponse desktop_api(DesktopState& state, std::string_view name, const AppRequest& request);

} // namespace cv
