#include "appserver/desktop_api.h"

#include "appserver/answers.h"
#include "appserver/open_request.h"
#include "appserver/quit_request.h"
#include "appserver/session_requests.h"
#include "appserver/stats_request.h"
#include "appserver/update_requests.h"

namespace cv {

namespace {

struct DesktopRequest {
    std::string_view method;
    std::string_view name;
    AppResponse (*answer)(DesktopState& state, const AppRequest& request);
};

// Methods and names are compared byte for byte; the bodies of requests other than open are ignored.
constexpr DesktopRequest desktop_requests[] = {
    {"GET", "info", [](DesktopState& state, const AppRequest&) { return info_request(state); }},
    {"GET", "stats", [](DesktopState& state, const AppRequest&) { return stats_request(state); }},
    {"GET", "update", [](DesktopState& state, const AppRequest&) { return update_request(state); }},
    {"POST", "open", &open_request},
    {"POST", "ws-url", [](DesktopState& state, const AppRequest&) { return ws_url_request(state); }},
    {"POST", "sign-in", [](DesktopState& state, const AppRequest&) { return sign_in_request(state); }},
    {"POST", "sign-out", [](DesktopState& state, const AppRequest&) { return sign_out_request(state); }},
    {"POST", "update/later", [](DesktopState& state, const AppRequest&) { return update_later_request(state); }},
    {"POST", "update/restart", [](DesktopState& state, const AppRequest&) { return update_restart_request(state); }},
    {"POST", "quit", [](DesktopState& state, const AppRequest&) { return quit_request(state); }},
};

} // namespace

AppResponse desktop_api(DesktopState& state, std::string_view name, const AppRequest& request)
{
    for (const auto& entry : desktop_requests) {
        if (entry.method == request.method && entry.name == name)
            return entry.answer(state, request);
    }
    return json_error(404, "not found");
}

} // namespace cv
