#include "shell/setup.h"

#include "appserver/app_entry.h"
#include "appserver/desktop_state.h"
#include "platform/folders.h"
#include "shell/host_app_handle.h"
#include "shell/startup_settings.h"
#include "shell/window_attempts.h"
#include "signin/link_opener.h"
#include "signin/live_origin.h"
#include "signin/session_store.h"

#include <thread>

namespace cv {

Result<void> setup_app(DesktopHost& host, const AppContext& context)
{
    publish_app_handle(std::make_shared<HostAppHandle>(host));
    auto data_folder = CV_TRY(local_data_folder());
    std::string version(context.config.version);

    auto state = new_desktop_state(settle_desktop_settings(data_folder, version), embedded_lookup(context.assets), &open_web_link,
        session_secret_service());
    start_desktop_workers(state);
    publish_desktop_state(state);

    WindowSpec spec{
        .url = "cvapp://localhost/",
        .title = std::string(window_title()),
        .width = 1280,
        .height = 800,
        .min_width = 960,
        .min_height = 600,
    };
    return open_with_retries([&] { return host.open_main_window(spec); },
        [](std::chrono::milliseconds pause) { std::this_thread::sleep_for(pause); });
}

} // namespace cv
