#pragma once

#include "appserver/desktop_state.h"
#include "base/app_exchange.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace cv {

// The app scheme's entry: every request of the web view, and of cv-serve, comes in here with
// the state it is answered from. Without a state (set-up has not built it yet) every request
// is answered 503 "starting".

// Starts a thread for the request and returns at once; answers 503 when no thread can start.
void app_protocol(std::shared_ptr<DesktopState> state, AppRequest request, Responder responder);
// Reads the request's address and gives exactly one answer through the responder.
void serve_app_request(const std::shared_ptr<DesktopState>& state, AppRequest request, const Responder& responder);

// The path and query part of an address: the address itself when it begins with "/" (an HTTP
// request target); after the "://" of an absolute address, what follows the host, from its
// first "/" or "?" on (empty when there is none).
std::string_view address_target(std::string_view address);
// Splits the target at the first "?"; an empty path becomes "/".
std::pair<std::string, std::string> split_target(std::string_view target);
// The router's answer when it can be sent as HTTP, else 500 with nothing.
AppResponse sendable(AppResponse response);

} // namespace cv
