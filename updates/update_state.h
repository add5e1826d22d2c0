#pragma once

#include "base/clock.h"
#include "updates/self_update.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace cv {

// What the update state needs of the application: its window "main" and the way out.
class UpdateApp {
public:
    virtual ~UpdateApp() = default;
    virtual bool has_main_window() = 0;
    // Destroys the window outright, without asking it to close.
    virtual Result<void> destroy_main_window() = 0;
    virtual void exit(int code) = 0;
};

// The live status the page polls.
struct UpdateStatus {
    // "idle", "checking", "downloading", "ready", "error" or "installing".
    std::string state = "idle";
    std::optional<std::string> version;
    std::optional<std::string> notes;
    // The last failure, kept only while no update is ready.
    std::optional<std::string> error;
    uint64_t downloaded = 0;
    std::optional<uint64_t> total;
    bool deferred = false;
};

// The page's JSON object: current, deferred, downloaded, error, notes, state, total, version.
nlohmann::json update_status_json(const UpdateStatus& status, std::string_view current);

struct UpdateParts {
    std::shared_ptr<UpdateApp> app;
    std::string current;
    std::filesystem::path data_dir;
    std::unique_ptr<SelfUpdate> self_update;
    std::shared_ptr<const Clock> clock;
    bool auto_install = false;
};

// The one object of self-update: the status and the update that is ready, and what the
// page's update requests ask of them. Shared by set-up, request threads (through the hook
// that set-up hands to the app server), the update thread and the exit hook; the status lock
// is held only to copy or change the status.
class UpdateState final {
public:
    explicit UpdateState(UpdateParts parts);

    // The status object for the page.
    nlohmann::json update_status();
    // "no update is ready" when nothing is pending; otherwise the update installs as the
    // program ends, now or as soon as the window is gone.
    Result<void> restart_now();
    void install_later();

    // Installs the pending update, if any, and ends the process; returns when there is none
    // or the install failed.
    void install_on_close();

    // One update message to standard error and "update.log".
    void update_log(std::string_view message);

    // The steps of a check, each one change of the status (see check_for_update).
    void check_started();
    void check_ended_quietly();
    void check_failed(std::string_view failure);
    // False when the offered version is the one already pending: nothing is fetched again.
    bool download_started(const UpdateOffer& offer);
    void chunk_received(uint64_t length, std::optional<uint64_t> declared);
    // Answers the failure text "<version> refused: <reason>".
    std::string download_refused(const UpdateOffer& offer, std::string_view reason);
    void download_verified(PendingUpdate update);

    const std::string& current() const { return current_; }
    const Clock& clock() const { return *clock_; }
    bool auto_install() const { return auto_install_; }
    SelfUpdate& self_update() { return *self_update_; }

private:
    std::shared_ptr<UpdateApp> app_;
    std::string current_;
    std::filesystem::path data_dir_;
    std::unique_ptr<SelfUpdate> self_update_;
    std::shared_ptr<const Clock> clock_;
    bool auto_install_;
    std::atomic<bool> restart_requested_{false};

    std::mutex status_lock_;
    UpdateStatus status_;
    std::optional<PendingUpdate> pending_;
};

// The state with the release facility: the update server, the built-in key, the installer
// written to the temporary folder for the program's folder; CV_DESKTOP_UPDATE_AUTO read once,
// here.
std::shared_ptr<UpdateState> new_updates(std::shared_ptr<UpdateApp> app, std::string current, std::filesystem::path data_dir,
    ProgramFolders folders);

} // namespace cv
