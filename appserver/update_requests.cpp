/*
 * Answers the page's update requests through the hook, if one is set. A restart is accepted only
 * when the hook reports a ready update, and it runs on its own thread so that the page can get its
 * answer first.
 */
#include "appserver/update_requests.h"

#include "appserver/answers.h"
#include "appserver/install_update_soon.h"

#include <mutex>
#include <system_error>
#include <thread>

namespace cv {

AppResponse update_request(DesktopState& state)
{
    if (auto hook = update_hook(state)) {
        if (auto status = hook->update_status())
            return json_response(200, *status);
    }
    // Reached without a hook, and also when the hook has no status to give.
    return json_response(200, nlohmann::json{{"current", state.settings.version}, {"state", "off"}});
}

AppResponse update_later_request(DesktopState& state)
{
    {
        std::shared_lock lock(state.update_hook_lock);
        if (state.update_hook)
            state.update_hook->install_later();
    }
    return json_response(200, nlohmann::json{{"ok", true}});
}

AppResponse update_restart_request(DesktopState& state)
{
    auto hook = update_hook(state);
    if (!hook)
        return json_error(404, "No update here.");
    auto status = hook->update_status();
    // The checks run in this order because indexing a JSON value that is not an object can throw.
    bool ready = status && status->is_object() && status->contains("state") && (*status)["state"] == "ready";
    if (!ready)
        return json_error(409, "No update is ready yet.");
    try {
        // The thread is detached and outlives this request, so it holds its own shares of the hook
        // and the clock.
        std::thread([hook, clock = state.clock] { install_update_soon(hook, *clock); }).detach();
    } catch (const std::system_error& error) {
        return json_error(500, std::string("update not installed: ") + error.what());
    }
    return json_response(202, nlohmann::json{{"ok", true}});
}

} // namespace cv
