#pragma once

#include "appserver/app_exchange.h"
#include "appserver/desktop_state.h"
#include "base/headers.h"

#include <functional>
#include <memory>

namespace cv {

// The program as the entry sees it: the window "main" and the way out.
class AppHandle {
public:
    virtual ~AppHandle() = default;
    virtual bool has_main_window() = 0;
    // An ordinary close of the window "main"; false when it could not be asked to close.
    virtual bool close_main_window() = 0;
    virtual void exit(int code) = 0;
};

// A request as it comes from the scheme: the URI's path and query not yet split, header
// values as sent.
struct IncomingRequest {
    std::string method;
    std::string target;
    Headers headers;
    std::string body;
};

using Responder = std::function<void(AppResponse)>;

// The two values set-up publishes for the entry; each is set once, later calls change nothing.
void publish_app_handle(std::shared_ptr<AppHandle> handle);
void publish_desktop_state(std::shared_ptr<DesktopState> state);
std::shared_ptr<AppHandle> published_app_handle();
std::shared_ptr<DesktopState> published_desktop_state();

// Starts a thread for the request and returns at once; answers 503 when no thread can start.
void app_protocol(IncomingRequest request, Responder responder);
// Gives exactly one answer through the responder.
void serve_app_request(IncomingRequest request, const Responder& responder);
void quit_soon(const std::shared_ptr<AppHandle>& handle);

// Splits the target at the first "?"; an empty path becomes "/".
std::pair<std::string, std::string> split_target(std::string_view target);
// The router's answer when it can be sent as HTTP, else 500 with nothing.
AppResponse sendable(AppResponse response);

} // namespace cv
