#include "shell/desktop_start.h"

#include "appserver/update_hook.h"
#include "base/environment.h"
#include "base/log.h"
#include "platform/folders.h"
#include "shell/background_reports.h"
#include "shell/startup_settings.h"
#include "signin/link_opener.h"
#include "signin/session_store.h"
#include "updates/crash_capture.h"
#include "updates/installing_marker.h"
#include "updates/update_check.h"
#include "updates/update_environment.h"
#include "updates/update_log.h"

#include <cstdio>
#include <cstdlib>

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

// The app server's view of self-update, handed to it by set-up.
class UpdatesHook final : public UpdateHook {
public:
    explicit UpdatesHook(std::shared_ptr<UpdateState> updates)
        : updates_(std::move(updates))
    {
    }
    std::optional<nlohmann::json> update_status() override { return updates_->update_status(); }
    Result<void> restart_now() override { return updates_->restart_now(); }
    void install_later() override { updates_->install_later(); }

private:
    std::shared_ptr<UpdateState> updates_;
};

std::shared_ptr<UpdateState> start_updates(std::shared_ptr<ProgramHandle> program, std::string version,
    const std::filesystem::path& data_folder, DesktopState& state)
{
    ProgramFolders folders{resource_folder(), temporary_folder()};
    if (!updates_enabled(folders.program_folder))
        return nullptr;
    auto updates = new_updates(std::move(program), std::move(version), data_folder, std::move(folders));
    set_update_hook(state, std::make_shared<UpdatesHook>(updates));
    start_update_thread(updates);
    return updates;
}

} // namespace

StartedDesktop build_desktop_state(const std::filesystem::path& data_folder, const std::filesystem::path& cache_folder,
    const AppContext& context, std::shared_ptr<ProgramHandle> program)
{
    std::string version(context.config.version);
    if (auto marker = read_installing_marker(data_folder, version, unix_seconds_now()))
        end_for_install(data_folder, *marker, version);
    install_crash_hook(data_folder, version);
    start_installer_cleanup(std::string(context.config.product_name));

    for (const auto& line : ignored_setting_lines(&environment_bytes))
        log_line(line);
    if (auto moved = move_earlier_cache(data_folder, cache_folder))
        log_line(*moved);
    for (const auto& line : storage_problem_lines(data_folder, cache_folder))
        log_line(line);
    auto settings = settle_desktop_settings(data_folder, cache_folder, version);
    start_crash_reports(data_folder, settings.origin);
    auto state = new_desktop_state(std::move(settings), embedded_lookup(context.assets), &open_web_link, session_secret_service());
    state->app = program;
    start_desktop_workers(state);
    auto updates = start_updates(std::move(program), std::move(version), data_folder, *state);
    return StartedDesktop{std::move(state), std::move(updates)};
}

} // namespace cv
