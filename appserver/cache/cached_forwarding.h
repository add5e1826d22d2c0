#pragma once

#include "appserver/desktop_state.h"
#include "base/app_exchange.h"
#include "net/live_request.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace cv {

// A GET of a game or art path, answered from the response cache when the stored copy is fresh,
// from it while the live server is asked again behind the answer when the copy is a little
// stale, after asking the live server with the stored ETag when it is older, and from it
// whatever its age when the live server fails. Requests for one key are served one at a time.
AppResponse serve_cached(const std::shared_ptr<DesktopState>& state, const AppRequest& request);

// The page's GET sent on to the live server: "If-None-Match" with the stored tag when one is
// given, the session token for game paths, none of the page's own headers; 120 s.
Result<LiveResponse> upstream_get(DesktopState& state, const AppRequest& request, const std::optional<std::string>& etag);

// A 200 of the live server stored when the storing rule allows it, and answered.
AppResponse store_and_serve(DesktopState& state, const AppRequest& request, std::string_view key, std::string_view target, LiveResponse answer);

// The live server's answer with its status, body and only its type and caching headers.
AppResponse pass_through(LiveResponse answer);

} // namespace cv
