#include "shell/setup.h"

#include "appserver/app_entry.h"
#include "appserver/desktop_state.h"
#include "base/log.h"
#include "platform/folders.h"
#include "shell/background_reports.h"
#include "shell/host_app_handle.h"
#include "shell/startup_settings.h"
#include "shell/web_view_acceleration.h"
#include "shell/window_attempts.h"
#include "signin/link_opener.h"
#include "signin/live_origin.h"
#include "signin/session_store.h"
#include "updates/crash_capture.h"
#include "updates/installing_marker.h"
#include "updates/update_check.h"
#include "updates/update_log.h"

#include <cstdio>
#include <cstdlib>
#include <thread>

namespace cv {

namespace {

// A start made while an installer replaces the program ends before anything runs.
[[noreturn]] void end_for_install(const std::filesystem::path& data_folder, const Marker& marker, std::string_view version)
{
    auto message = install_under_way_message(marker, version);
    log_line("update: " + message);
    append_update_log(data_folder, message);
    std::fflush(stdout);
    std::_Exit(0);
}

} // namespace

Result<void> setup_app(DesktopHost& host, const AppContext& context)
{
    auto app = std::make_shared<HostAppHandle>(host);
    publish_app_handle(app);
    auto data_folder = CV_TRY(local_data_folder());
    std::string version(context.config.version);
    if (auto marker = read_installing_marker(data_folder, version, unix_seconds_now()))
        end_for_install(data_folder, *marker, version);
    install_crash_hook(data_folder, version);
    start_installer_cleanup(std::string(context.config.product_name));

    auto settings = settle_desktop_settings(data_folder, version);
    start_crash_reports(data_folder, settings.origin);
    auto state = new_desktop_state(std::move(settings), embedded_lookup(context.assets), &open_web_link, session_secret_service());
    start_desktop_workers(state);
    start_updates_if_enabled(app, version, data_folder, *state);
    publish_desktop_state(state);

    auto acceleration = choose_acceleration(environment("CV_DESKTOP_GL"), [&] { return host.gl_renderer(); });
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
