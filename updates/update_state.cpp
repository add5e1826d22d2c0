#include "updates/update_state.h"

#include "base/environment.h"
#include "base/log.h"
#include "updates/installer_launch.h"
#include "updates/installing_marker.h"
#include "updates/release_self_update.h"
#include "updates/update_environment.h"
#include "updates/update_key.h"
#include "updates/update_log.h"

#include <chrono>

namespace cv {

namespace {

template <class T>
nlohmann::json or_null(const std::optional<T>& value)
{
    return value ? nlohmann::json(*value) : nlohmann::json(nullptr);
}

std::string joined(const std::vector<std::string>& texts)
{
    std::string result;
    for (const auto& text : texts)
        result += (result.empty() ? "" : " ") + text;
    return result;
}

} // namespace

nlohmann::json update_status_json(const UpdateStatus& status, std::string_view current)
{
    return nlohmann::json{
        {"state", status.state},
        {"current", current},
        {"version", or_null(status.version)},
        {"notes", or_null(status.notes)},
        {"deferred", status.deferred},
        {"error", or_null(status.error)},
        {"downloaded", status.downloaded},
        {"total", or_null(status.total)},
    };
}

UpdateState::UpdateState(UpdateParts parts)
    : app_(std::move(parts.app))
    , current_(std::move(parts.current))
    , data_dir_(std::move(parts.data_dir))
    , self_update_(std::move(parts.self_update))
    , clock_(std::move(parts.clock))
    , auto_install_(parts.auto_install)
{
}

void UpdateState::update_log(std::string_view message)
{
    log_line("update: " + std::string(message));
    append_update_log(data_dir_, message);
}

nlohmann::json UpdateState::update_status()
{
    std::lock_guard lock(status_lock_);
    return update_status_json(status_, current_);
}

Result<void> UpdateState::restart_now()
{
    std::string version;
    {
        std::lock_guard lock(status_lock_);
        if (!pending_)
            return fail("no update is ready");
        version = pending_->offer.version;
        status_.state = "installing";
    }
    restart_requested_ = true;
    update_log("restart now: " + version + " is installed as the app closes, then it starts again");
    if (!app_->has_main_window()) {
        update_log("no window: installing now");
        install_on_close();
        return {};
    }
    if (auto destroyed = app_->destroy_main_window(); !destroyed) {
        update_log("window not closed (" + destroyed.error().message + "); exiting");
        app_->exit(0);
    }
    return {};
}

void UpdateState::install_later()
{
    bool pending = false;
    {
        std::lock_guard lock(status_lock_);
        status_.deferred = true;
        pending = pending_.has_value();
    }
    if (pending)
        update_log("later: will install when the app closes");
}

void UpdateState::install_on_close()
{
    std::optional<PendingUpdate> update;
    {
        std::lock_guard lock(status_lock_);
        update.swap(pending_);
    }
    if (!update)
        return;
    bool relaunch = restart_requested_;
    const std::string& version = update->offer.version;
    update_log("installing " + version + " as the app closes (" + joined(installer_arguments(relaunch))
        + (relaunch ? "): the installer starts it again" : "): no relaunch"));
    Marker marker{current_, version, relaunch, clock_->now_ms() / 1000};
    if (auto written = write_installing_marker(data_dir_, marker); !written)
        update_log("install marker not written: " + written.error().message);
    if (relaunch)
        clock_->sleep_for(std::chrono::milliseconds(700));
    // The release facility ends the process once the installer runs; a failure comes back.
    if (auto installed = self_update_->install(*update, relaunch); !installed) {
        update_log("not installed: " + installed.error().message);
        remove_installing_marker(data_dir_);
    }
}

void UpdateState::check_started()
{
    std::lock_guard lock(status_lock_);
    if (!pending_)
        status_.state = "checking";
}

void UpdateState::check_ended_quietly()
{
    std::lock_guard lock(status_lock_);
    if (!pending_) {
        status_.state = "idle";
        status_.error.reset();
    }
}

void UpdateState::check_failed(std::string_view failure)
{
    update_log("check failed: " + std::string(failure));
    std::lock_guard lock(status_lock_);
    if (!pending_) {
        status_.state = "error";
        status_.error = std::string(failure);
    }
}

bool UpdateState::download_started(const UpdateOffer& offer)
{
    {
        std::lock_guard lock(status_lock_);
        if (pending_ && pending_->offer.version == offer.version)
            return false;
    }
    update_log(offer.version + " is available (" + offer.url + "); downloading");
    std::lock_guard lock(status_lock_);
    status_.state = "downloading";
    status_.version = offer.version;
    status_.notes = offer.notes;
    status_.downloaded = 0;
    status_.total.reset();
    status_.error.reset();
    return true;
}

void UpdateState::chunk_received(uint64_t length, std::optional<uint64_t> declared)
{
    std::lock_guard lock(status_lock_);
    status_.downloaded += length;
    status_.total = declared;
}

std::string UpdateState::download_refused(const UpdateOffer& offer, std::string_view reason)
{
    std::lock_guard lock(status_lock_);
    // The page goes on showing the update that stays ready: its version and its notes.
    if (pending_) {
        status_.state = "ready";
        status_.version = pending_->offer.version;
        status_.notes = pending_->offer.notes;
    }
    return offer.version + " refused: " + std::string(reason);
}

void UpdateState::download_verified(PendingUpdate update)
{
    std::string version = update.offer.version;
    {
        std::lock_guard lock(status_lock_);
        status_.state = "ready";
        status_.deferred = false;
        pending_ = std::move(update);
    }
    update_log(version + " downloaded and its signature verified; ready to install");
}

std::shared_ptr<UpdateState> new_updates(std::shared_ptr<UpdateApp> app, std::string current, std::filesystem::path data_dir,
    ProgramFolders folders)
{
    return std::make_shared<UpdateState>(UpdateParts{
        .app = std::move(app),
        .current = std::move(current),
        .data_dir = std::move(data_dir),
        .self_update = release_self_update(built_in_update_key, std::move(folders)),
        .clock = std::make_shared<SystemClock>(),
        .auto_install = auto_install_by(environment_setting("CV_DESKTOP_UPDATE_AUTO")),
    });
}

} // namespace cv
