#pragma once

#include "appserver/desktop_state.h"
#include "base/app_exchange.h"

#include <optional>
#include <string>
#include <string_view>

namespace cv {

// The link the page may have opened for `url`: a path ("/x", not "//x") becomes a page of
// the live server; otherwise only "https://" links or links on the live server are allowed.
std::optional<std::string> link_to_open(std::string_view url, std::string_view origin);

// POST "/__desktop/open" with the record O: opens the link in the user's browser.
AppResponse open_request(DesktopState& state, const AppRequest& request);

} // namespace cv
