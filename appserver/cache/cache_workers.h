#pragma once

#include "appserver/desktop_state.h"
#include "base/app_exchange.h"

#include <memory>
#include <string>

namespace cv {

// The thread "revalidate": asks the live server again for an entry that is a little stale and
// stores what it answers, without the key's lock. Always ends the key's revalidation.
void revalidate_in_background(const AppRequest& request, const Meta& meta, const std::string& key, const std::shared_ptr<DesktopState>& state);

// The thread "cache-tidy": 60 s after start, removes older versions of content-hashed art and
// the art files that the art store now holds under its live index.
void cache_tidy(const std::shared_ptr<DesktopState>& state);

} // namespace cv
