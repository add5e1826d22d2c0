/*
 * Posts each request to the desktop host's main thread; the window calls then block on a future
 * until their result is back, while an exit request is posted without waiting.
 */
#include "shell/host_app_handle.h"

#include <future>

namespace cv {

namespace {

// Runs the call on the main thread and waits for its answer.
bool on_main_thread(const std::function<bool()>& call)
{
    // A promise cannot be copied, so it is shared: the posted closure stays copyable and keeps the
    // promise alive until the answer is set.
    auto promise = std::make_shared<std::promise<bool>>();
    auto answer = promise->get_future();
    DesktopHost::post([promise, call] { promise->set_value(call()); });
    return answer.get();
}

} // namespace

bool HostAppHandle::has_main_window()
{
    return on_main_thread([this] { return host_.has_main_window(); });
}

bool HostAppHandle::close_main_window()
{
    return on_main_thread([this] { return host_.close_main_window(); });
}

Result<void> HostAppHandle::destroy_main_window()
{
    if (!on_main_thread([this] { return host_.destroy_main_window(); }))
        return fail("there is no window to destroy");
    return {};
}

void HostAppHandle::exit(int code)
{
    DesktopHost::post([this, code] { host_.request_exit(code); });
}

} // namespace cv
