#pragma once

#include "appserver/desktop_state.h"
#include "base/app_exchange.h"

#include <optional>

namespace cv {

// An embedded file of the web client as a 200 answer; pages get the policy and "no-cache".
std::optional<AppResponse> serve_embedded_page(const DesktopState& state, std::string_view path);

} // namespace cv
