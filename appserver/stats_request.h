#pragma once

#include "appserver/desktop_state.h"
#include "base/app_exchange.h"

namespace cv {

// GET stats: the cache's answers by source, what it keeps on disk and the forwarded bytes.
AppResponse stats_request(const DesktopState& state);

} // namespace cv
