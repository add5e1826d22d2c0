/*
 * Fills in the shared desktop state and then opens the main window, settling on the way whether
 * the web view is accelerated. The state comes first because the window's page asks for its files
 * through it. A missing data folder ends the set-up before anything is built.
 */
#include "shell/setup.h"

#include "base/environment.h"
#include "base/log.h"
#include "net/live_origin.h"
#include "platform/folders.h"
#include "shell/host_app_handle.h"
#include "shell/startup_settings.h"
#include "shell/web_view_acceleration.h"
#include "shell/window_attempts.h"

#include <thread>

namespace cv {

Result<void> setup_app(DesktopHost& host, const AppContext& context, StartedDesktop& desktop)
{
    auto data_folder = CV_TRY(local_data_folder());
    desktop = build_desktop_state(data_folder, local_cache_folder(data_folder), context, std::make_shared<HostAppHandle>(host));

    // The renderer is passed as a function, so the host is asked only when the setting is neither
    // "on" nor "off".
    auto acceleration = choose_acceleration(environment_setting("CV_DESKTOP_GL"), [&] { return host.gl_renderer(); });
    log_line("web view acceleration: " + std::string(acceleration_name(acceleration)));
    WindowSpec spec{
        .url = "cvapp://localhost/",
        .title = std::string(window_title()),
        .width = 1280,
        .height = 800,
        .min_width = 960,
        .min_height = 600,
        .acceleration = acceleration,
    };
    return open_with_retries([&] { return host.open_main_window(spec); },
        [](std::chrono::milliseconds pause) { std::this_thread::sleep_for(pause); });
}

} // namespace cv
