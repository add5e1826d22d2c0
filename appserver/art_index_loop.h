#pragma once

#include "appserver/desktop_state.h"

#include <memory>

namespace cv {

// The thread "art-index": refreshes the art index at once and then every 900 s, logging the
// state each refresh ends in. Never returns.
[[noreturn]] void art_index_loop(const std::shared_ptr<DesktopState>& state);

} // namespace cv
