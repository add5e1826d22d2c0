/*
 * Drives the update state through checks, downloads, deferral and installs, with a fake clock, app
 * and updater in place of the real ones. A test scripts the next check, runs it, then looks at the
 * status, the new lines of update.log and the recorded installs. A verified update waits in the
 * state until install_on_close or restart_now takes it out. An install with relaunch sleeps on the
 * fake clock, so such a call has to go through moving_the_clock.
 */
#include "records/compact_json.h"
#include "tests/fakes/fake_clock.h"
#include "tests/fakes/temp_folder.h"
#include "tests/fakes/text_files.h"
#include "tests/updates/fake_self_update.h"
#include "updates/update_check.h"

#include <gtest/gtest.h>
#include <future>
#include <sstream>

using namespace cv;
using namespace cv::test;

namespace {

const UpdateOffer offer_27{"0.2.27", "Faster arenas.", "2026-01-01", "https://play.example/0.2.27.run", "sig-27"};
const UpdateOffer offer_28{"0.2.28", "Even faster.", "2026-02-01", "https://play.example/0.2.28.run", "sig-28"};

// A check that succeeds. Each chunk holds its own size and the declared total, so progress ends at
// 1000 + 2000 = 3000 of 3000.
ScriptedCheck verified(const UpdateOffer& offer)
{
    return ScriptedCheck{.answer = offer, .chunks = {{1000, 3000}, {2000, 3000}}};
}

class Updates : public testing::Test {
protected:
    void SetUp() override { state_ = make_state(false); }

    // Makes a state without a pending update, on the same data folder and the same fakes. The log
    // file, download count and recorded installs therefore carry over when a test makes a second
    // state.
    std::shared_ptr<UpdateState> make_state(bool auto_install)
    {
        return std::make_shared<UpdateState>(UpdateParts{
            .app = app_,
            .current = "0.2.26",
            .data_dir = folder_.path() / "data",
            .self_update = std::make_unique<FakeSelfUpdate>(facility_, clock_),
            .clock = clock_,
            .auto_install = auto_install,
        });
    }

    void check(ScriptedCheck script)
    {
        {
            // The inner block gives the lock back before the check starts, so the check does not
            // run with it held.
            std::lock_guard lock(facility_->lock);
            facility_->next = std::move(script);
        }
        check_for_update(*state_);
    }

    nlohmann::json status() { return state_->update_status(); }

    // Runs the call on a thread of its own, moving the fake clock on while the call sleeps on it.
    template <class Call>
    auto moving_the_clock(Call call)
    {
        auto done = std::async(std::launch::async, call);
        // Waits up to 5 ms of real time per round and moves the fake clock only when a thread
        // sleeps on it. A wait of 700 ms thus takes seven steps of 100 ms. Without this the
        // sleeping call would not return.
        while (done.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready) {
            if (clock_->wait_for_sleepers(1, std::chrono::milliseconds(0)))
                clock_->advance(std::chrono::milliseconds(100));
        }
        // Hands on the result of the call, and rethrows in the test if the call threw.
        return done.get();
    }

    // The messages of update.log since the last call, without their times.
    std::vector<std::string> new_log()
    {
        std::istringstream text(read_text(folder_.path() / "data" / "update.log"));
        std::vector<std::string> messages;
        std::string line;
        // Reads the whole file again and skips lines already returned. With 3 lines seen and 5 in
        // the file, it returns the last two and moves log_seen_ to 5. Tests also call it just to
        // discard the messages of their preparation.
        for (size_t number = 0; std::getline(text, line); ++number) {
            // The time ends at the first blank. For a line without one, npos + 1 wraps to 0 and
            // the line is kept whole.
            if (number >= log_seen_)
                messages.push_back(line.substr(line.find(' ') + 1));
        }
        log_seen_ += messages.size();
        return messages;
    }

    // Returns a copy made under the lock, so the caller can read it after the lock is released.
    std::vector<InstallCall> installs()
    {
        std::lock_guard lock(facility_->lock);
        return facility_->installs;
    }

    // Members are destroyed in reverse order, so this test's hold on the state goes before the
    // clock, the app, the facility and the folder.
    TempFolder folder_;
    // The extra 500 ms show that the install marker rounds down to whole seconds: its "at" is
    // 1767225600.
    static constexpr uint64_t start_ms = 1'767'225'600'500;
    std::shared_ptr<FakeClock> clock_ = std::make_shared<FakeClock>(start_ms);
    std::shared_ptr<FakeUpdateApp> app_ = std::make_shared<FakeUpdateApp>();
    std::shared_ptr<FakeSelfUpdate::Shared> facility_ = std::make_shared<FakeSelfUpdate::Shared>();
    std::shared_ptr<UpdateState> state_;
    size_t log_seen_ = 0;
};

} // namespace

TEST_F(Updates, StartsIdleWithEveryFieldAtItsStart)
{
    // Compares the whole text, so an added or renamed field fails here. The JSON library keeps
    // object keys sorted, which fixes their order.
    EXPECT_EQ(write_compact_json(status()),
        R"({"current":"0.2.26","deferred":false,"downloaded":0,"error":null,"notes":null,"state":"idle","total":null,"version":null})");
}

TEST_F(Updates, ChecksWithNothingPending)
{
    struct Case {
        const char* name;
        ScriptedCheck script;
        // Lists just the fields that matter to the row; other fields are not compared. An empty
        // log likewise means that the messages are not compared.
        nlohmann::json status;
        std::vector<std::string> log;
    };
    const nlohmann::json idle = {{"state", "idle"}, {"error", nullptr}, {"version", nullptr}};
    // An updater that cannot be built fails before the "checking" line is logged, while a failed
    // fetch comes after it. A failed or refused download leaves its version and progress in the
    // status and puts that version in front of the error.
    const std::vector<Case> cases = {
        {"up to date", {.answer = UpToDate{}}, idle, {"checking (this is 0.2.26)", "up to date"}},
        {"nothing published", {.answer = NoReleasePublished{}}, idle, {"checking (this is 0.2.26)", "no release published yet"}},
        {"the updater cannot be built", {.open_error = "CV_DESKTOP_UPDATE_URL: Bad scheme"},
            {{"state", "error"}, {"error", "CV_DESKTOP_UPDATE_URL: Bad scheme"}},
            {"check failed: CV_DESKTOP_UPDATE_URL: Bad scheme"}},
        {"the manifest cannot be fetched", {.answer = std::unexpected(Error{"Couldn't connect to server"})},
            {{"state", "error"}, {"error", "Couldn't connect to server"}},
            {"checking (this is 0.2.26)", "check failed: Couldn't connect to server"}},
        {"a newer version downloaded and verified", verified(offer_27),
            {{"state", "ready"}, {"version", "0.2.27"}, {"notes", "Faster arenas."}, {"downloaded", 3000}, {"total", 3000},
                {"error", nullptr}, {"deferred", false}},
            {"checking (this is 0.2.26)", "0.2.27 is available (https://play.example/0.2.27.run); downloading",
                "0.2.27 downloaded and its signature verified; ready to install"}},
        {"a download without a declared length", {.answer = offer_27, .chunks = {{10, std::nullopt}, {20, std::nullopt}}},
            {{"state", "ready"}, {"downloaded", 30}, {"total", nullptr}}, {}},
        {"the download fails", {.answer = offer_27, .chunks = {{10, 99}}, .download_error = "Download request failed with status: 500"},
            {{"state", "error"}, {"version", "0.2.27"}, {"downloaded", 10}, {"total", 99},
                {"error", "0.2.27 refused: Download request failed with status: 500"}},
            {"checking (this is 0.2.26)", "0.2.27 is available (https://play.example/0.2.27.run); downloading",
                "check failed: 0.2.27 refused: Download request failed with status: 500"}},
        {"the signature is refused", {.answer = offer_27, .verify_error = "the signature was made with another key"},
            {{"state", "error"}, {"error", "0.2.27 refused: the signature was made with another key"}}, {}},
    };
    for (const auto& c : cases) {
        state_ = make_state(false);
        // The count must go back to 0 together with the removal of the file. A count left from the
        // previous row would hide the first lines of the new log.
        log_seen_ = 0;
        std::filesystem::remove(folder_.path() / "data" / "update.log");
        check(c.script);
        auto now = status();
        for (const auto& [key, value] : c.status.items())
            EXPECT_EQ(now[key], value) << c.name << ": " << key;
        auto log = new_log();
        if (!c.log.empty())
            EXPECT_EQ(log, c.log) << c.name;
    }
}

// An update that is ready survives any outcome in this table except a newer one that verifies. A
// failed check then shows in the log while the status stays "ready" with a null error. Progress is
// not put back: the failed download of 0.2.28 leaves 5 of 50 beside version 0.2.27.
TEST_F(Updates, ChecksWithAnUpdateReady)
{
    struct Case {
        const char* name;
        ScriptedCheck script;
        nlohmann::json status;
        std::vector<std::string> log;
        // The version that a close must install after the second check, which shows which
        // installer was really kept.
        std::string pending_version;
        int downloads;
    };
    const std::vector<Case> cases = {
        {"the same version again: nothing fetched, nothing said", verified(offer_27),
            {{"state", "ready"}, {"version", "0.2.27"}, {"notes", "Faster arenas."}, {"error", nullptr}}, {"checking (this is 0.2.26)"},
            "0.2.27", 0},
        {"up to date", {.answer = UpToDate{}}, {{"state", "ready"}, {"version", "0.2.27"}, {"error", nullptr}},
            {"checking (this is 0.2.26)", "up to date"}, "0.2.27", 0},
        {"the check fails", {.answer = std::unexpected(Error{"timed out"})}, {{"state", "ready"}, {"error", nullptr}},
            {"checking (this is 0.2.26)", "check failed: timed out"}, "0.2.27", 0},
        {"a newer download fails", {.answer = offer_28, .chunks = {{5, 50}}, .download_error = "Download request failed with status: 404"},
            {{"state", "ready"}, {"version", "0.2.27"}, {"notes", "Faster arenas."}, {"error", nullptr}, {"downloaded", 5}, {"total", 50}},
            {"checking (this is 0.2.26)", "0.2.28 is available (https://play.example/0.2.28.run); downloading",
                "check failed: 0.2.28 refused: Download request failed with status: 404"},
            "0.2.27", 1},
        {"a newer signature is refused", {.answer = offer_28, .verify_error = "the signature states no version"},
            {{"state", "ready"}, {"version", "0.2.27"}, {"error", nullptr}}, {}, "0.2.27", 1},
        {"a newer version verified replaces it", verified(offer_28),
            {{"state", "ready"}, {"version", "0.2.28"}, {"notes", "Even faster."}, {"deferred", false}}, {}, "0.2.28", 1},
    };
    for (const auto& c : cases) {
        state_ = make_state(false);
        check(verified(offer_27));
        // Sets deferred before the second check, so the last row can show that a newer verified
        // update clears it.
        state_->install_later();
        // The facility is shared by the rows and its count keeps growing, so the row is judged by
        // the difference.
        int downloads_before = facility_->downloads;
        // Drops the messages of the first check, and those a previous row with an empty log left
        // unread.
        new_log();
        check(c.script);
        auto now = status();
        for (const auto& [key, value] : c.status.items())
            EXPECT_EQ(now[key], value) << c.name << ": " << key;
        if (!c.log.empty())
            EXPECT_EQ(new_log(), c.log) << c.name;
        EXPECT_EQ(facility_->downloads - downloads_before, c.downloads) << c.name;
        state_->install_on_close();
        // Stops the test here if nothing was installed, as back() on an empty list is undefined.
        // Installs pile up over the rows, so the last one belongs to this row.
        ASSERT_FALSE(installs().empty()) << c.name;
        EXPECT_EQ(installs().back().version, c.pending_version) << c.name;
        EXPECT_EQ(installs().back().installer, "installer of " + c.pending_version) << c.name;
    }
}

TEST_F(Updates, RestartNowWithNothingReadyChangesNothing)
{
    auto answer = state_->restart_now();
    ASSERT_FALSE(answer);
    EXPECT_EQ(answer.error().message, "no update is ready");
    EXPECT_EQ(status()["state"], "idle");
    EXPECT_EQ(app_->destroyed, 0);
    // Closing is harmless without a pending update: no install and no log line.
    state_->install_on_close();
    EXPECT_TRUE(installs().empty()) << "a normal close without a ready update installs nothing";
    EXPECT_TRUE(new_log().empty());
}

TEST_F(Updates, LaterIsForgottenByTheNextReadyUpdate)
{
    // The wish to wait is recorded even with nothing pending, but the next verified update resets
    // it, so an old choice does not carry over to a new version.
    state_->install_later();
    EXPECT_EQ(status()["deferred"], true);
    EXPECT_TRUE(new_log().empty()) << "nothing pending: nothing said";
    check(verified(offer_27));
    EXPECT_EQ(status()["deferred"], false);
    new_log();
    state_->install_later();
    EXPECT_EQ(status()["deferred"], true);
    EXPECT_EQ(new_log(), std::vector<std::string>{"later: will install when the app closes"});
}

TEST_F(Updates, ANormalCloseInstallsWithoutRelaunchOrWait)
{
    check(verified(offer_27));
    state_->install_later();
    new_log();
    // Called directly, without moving the clock: a close without relaunch does not sleep, as the
    // unchanged at_ms confirms.
    state_->install_on_close();
    ASSERT_EQ(installs().size(), 1u);
    EXPECT_FALSE(installs()[0].relaunch);
    EXPECT_EQ(installs()[0].at_ms, start_ms) << "no wait";
    EXPECT_EQ(new_log(), std::vector<std::string>{"installing 0.2.27 as the app closes (/P /UPDATE): no relaunch"});
    EXPECT_EQ(read_text(folder_.path() / "data" / "update-installing.json"), R"({"from":"0.2.26","to":"0.2.27","relaunch":false,"at":1767225600})");
    // The first install takes the update out of the state, so a second close finds nothing and the
    // installer does not start twice.
    state_->install_on_close();
    EXPECT_EQ(installs().size(), 1u) << "the update is taken out by the first install";
}

TEST_F(Updates, RestartNowDestroysTheWindowAndTheExitInstallsWithRelaunch)
{
    check(verified(offer_27));
    new_log();
    // With a window open, this call marks the state, destroys the window and returns. The install
    // is left to the exit hook, which the test plays itself by calling install_on_close.
    ASSERT_TRUE(state_->restart_now());
    EXPECT_EQ(status()["state"], "installing");
    EXPECT_EQ(app_->destroyed, 1);
    EXPECT_TRUE(installs().empty()) << "the exit hook installs";
    moving_the_clock([&] { state_->install_on_close(); });
    ASSERT_EQ(installs().size(), 1u);
    EXPECT_TRUE(installs()[0].relaunch);
    EXPECT_EQ(installs()[0].at_ms, start_ms + 700) << "a wait of 700 ms";
    EXPECT_EQ(new_log(), (std::vector<std::string>{"restart now: 0.2.27 is installed as the app closes, then it starts again",
                             "installing 0.2.27 as the app closes (/P /UPDATE /R): the installer starts it again"}));
    // The marker is written before the wait. After 700 ms the clock stands at 1767225601200 ms,
    // which would give 1767225601 here.
    EXPECT_EQ(read_text(folder_.path() / "data" / "update-installing.json"), R"({"from":"0.2.26","to":"0.2.27","relaunch":true,"at":1767225600})");
}

TEST_F(Updates, RestartNowWithoutAWindowInstallsAtOnce)
{
    check(verified(offer_27));
    new_log();
    // Without a window there is no closing to wait for, so restart_now installs within the call.
    // That includes the 700 ms wait, hence the moving clock.
    app_->window = false;
    ASSERT_TRUE(moving_the_clock([&] { return state_->restart_now(); }));
    ASSERT_EQ(installs().size(), 1u);
    EXPECT_TRUE(installs()[0].relaunch);
    EXPECT_EQ(app_->destroyed, 0);
    auto log = new_log();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[1], "no window: installing now");
    state_->install_on_close();
    EXPECT_EQ(installs().size(), 1u) << "the exit hook then finds nothing";
}

TEST_F(Updates, RestartNowExitsWhenTheWindowCannotBeDestroyed)
{
    check(verified(offer_27));
    new_log();
    app_->destroy_works = false;
    // A refused destroy falls back to asking the app to exit with code 0. This path does not
    // sleep, so the call needs no moving clock.
    ASSERT_TRUE(state_->restart_now());
    EXPECT_EQ(app_->exit_code, 0);
    auto log = new_log();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[1], "window not closed (the window system refused); exiting");
}

TEST_F(Updates, AFailedInstallIsLoggedAndItsMarkerRemoved)
{
    check(verified(offer_27));
    facility_->install_error = "cannot start the installer: Permission denied";
    app_->window = false;
    ASSERT_TRUE(moving_the_clock([&] { return state_->restart_now(); }));
    EXPECT_EQ(new_log().back(), "not installed: cannot start the installer: Permission denied");
    EXPECT_FALSE(std::filesystem::exists(folder_.path() / "data" / "update-installing.json"));
    EXPECT_EQ(status()["state"], "installing") << "the state stays until the next check";
    // The update was taken out before the installer failed, so there is nothing left to try again.
    // That is also why the next check fetches 0.2.27 anew instead of treating it as already
    // pending.
    EXPECT_EQ(state_->restart_now().error().message, "no update is ready");
    check(verified(offer_27));
    EXPECT_EQ(status()["state"], "ready") << "the next check downloads it again";
}

TEST_F(Updates, AMarkerThatCannotBeWrittenDoesNotStopTheInstall)
{
    check(verified(offer_27));
    // A folder with something in it at the marker's path makes writing the marker fail.
    std::filesystem::create_directories(folder_.path() / "data" / "update-installing.json" / "in-the-way");
    new_log();
    state_->install_on_close();
    // The marker is a record and not a condition: its failure adds a log line and the install goes
    // ahead.
    EXPECT_EQ(installs().size(), 1u);
    auto log = new_log();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_TRUE(log[1].starts_with("install marker not written: ")) << log[1];
}

TEST_F(Updates, AutoInstallRestartsAsSoonAsAnUpdateIsVerified)
{
    state_ = make_state(true);
    // The check itself goes on to restart_now once the update is verified. The app has a window,
    // so the call stops at destroying it and does not sleep.
    check(verified(offer_27));
    EXPECT_EQ(app_->destroyed, 1);
    EXPECT_EQ(status()["state"], "installing");
    auto log = new_log();
    ASSERT_GE(log.size(), 5u);
    // Entries 0 to 2 come from the check: checking, available and verified. The automatic restart
    // follows them.
    EXPECT_EQ(log[3], "CV_DESKTOP_UPDATE_AUTO=1: installing now (as Restart now)");
    EXPECT_EQ(log[4], "restart now: 0.2.27 is installed as the app closes, then it starts again");
}
