#include "appserver/quit_request.h"

#include "base/named_thread.h"

#include <chrono>
#include <thread>

namespace cv {

AppResponse quit_request(DesktopState& state)
{
    auto app = state.app;
    if (!app)
        return AppResponse{503, {}, "starting"};
    // Without a thread for the delay, this request's own thread closes the program before it
    // answers.
    if (!start_named_thread("quit", [app] { quit_soon(app); }))
        quit_soon(app);
    return AppResponse{202, {{"Content-Type", "application/json"}}, "{\"ok\":true}"};
}

void quit_soon(const std::shared_ptr<AppHandle>& handle)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    if (!handle->has_main_window() || !handle->close_main_window())
        handle->exit(0);
}

} // namespace cv
