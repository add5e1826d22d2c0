/*
 * Plays the part of the self-update facility and of the desktop app, so update tests run with no
 * network, installer or window. A test keeps the Shared block it passes to FakeSelfUpdate, and
 * each channel holds the same block, so the script can be set and the counts read from outside. A
 * check goes from open_channel through check, download and verify, each answering from the script,
 * and install notes its call with the clock's time. One mutex guards the script and the notes.
 */
#pragma once

#include "updates/update_state.h"

#include <mutex>
#include <vector>

namespace cv::test {

// What one fake check answers, step by step.
struct ScriptedCheck {
    std::optional<std::string> open_error;
    // A script left untouched answers that there is nothing newer, so a test sets only the steps
    // it is about.
    Result<CheckAnswer> answer = UpToDate{};
    // Chunk lengths with the declared length that comes with each.
    std::vector<std::pair<uint64_t, std::optional<uint64_t>>> chunks;
    std::optional<std::string> download_error;
    std::optional<std::string> verify_error;
};

struct InstallCall {
    std::string version;
    std::string installer;
    bool relaunch = false;
    // The fake clock's time when the install began.
    uint64_t at_ms = 0;
};

// A self-update facility that plays the scripted check and notes each install.
class FakeSelfUpdate final : public SelfUpdate {
public:
    // Tests must take the lock before touching these fields while an update may be running on
    // another thread.
    struct Shared {
        std::mutex lock;
        ScriptedCheck next;
        int downloads = 0;
        std::vector<InstallCall> installs;
        std::optional<std::string> install_error;
    };

    FakeSelfUpdate(std::shared_ptr<Shared> shared, std::shared_ptr<const Clock> clock)
        : shared_(std::move(shared))
        , clock_(std::move(clock))
    {
    }

    Result<std::unique_ptr<UpdateChannel>> open_channel(std::string_view) override
    {
        std::lock_guard lock(shared_->lock);
        if (shared_->next.open_error)
            return fail(*shared_->next.open_error);
        return std::make_unique<Channel>(shared_);
    }

    Result<void> install(const PendingUpdate& update, bool relaunch) override
    {
        std::lock_guard lock(shared_->lock);
        // Noted before install_error is looked at, so a failing install appears in the list as
        // well.
        shared_->installs.push_back({update.offer.version, update.installer, relaunch, clock_->now_ms()});
        if (shared_->install_error)
            return fail(*shared_->install_error);
        return {};
    }

private:
    class Channel final : public UpdateChannel {
    public:
        explicit Channel(std::shared_ptr<Shared> shared) : shared_(std::move(shared)) {}
        Result<CheckAnswer> check() override { return script().answer; }
        Result<std::string> download(const UpdateOffer& offer, const ChunkSink& on_chunk) override
        {
            // script() takes and releases the lock itself, and std::mutex is not recursive, so it
            // must be called outside the locked block below. The sink then runs unlocked and may
            // use Shared without a deadlock.
            auto steps = script();
            {
                std::lock_guard lock(shared_->lock);
                ++shared_->downloads;
            }
            std::string bytes;
            for (auto [length, declared] : steps.chunks) {
                on_chunk(length, declared);
                bytes.append(length, 'x');
            }
            // The failure comes after the chunks, so a test can script progress followed by an
            // error.
            if (steps.download_error)
                return fail(*steps.download_error);
            return "installer of " + offer.version;
        }
        Result<void> verify(std::string_view, const UpdateOffer&) override
        {
            auto steps = script();
            if (steps.verify_error)
                return fail(*steps.verify_error);
            return {};
        }

    private:
        // Hands out a copy taken under the lock. Each step reads the script anew, so a change to
        // next between check and verify reaches a channel that is already open.
        ScriptedCheck script()
        {
            std::lock_guard lock(shared_->lock);
            return shared_->next;
        }
        std::shared_ptr<Shared> shared_;
    };

    std::shared_ptr<Shared> shared_;
    std::shared_ptr<const Clock> clock_;
};

class FakeUpdateApp final : public UpdateApp {
public:
    std::atomic<bool> window{true};
    bool destroy_works = true;
    std::atomic<int> destroyed{0};
    // Stays -1 until exit is called; exit only stores the code and returns, so the caller runs on.
    std::atomic<int> exit_code{-1};

    bool has_main_window() override { return window; }
    Result<void> destroy_main_window() override
    {
        // Counts attempts, refused ones included; after a refusal the window still counts as
        // present.
        ++destroyed;
        if (!destroy_works)
            return fail("the window system refused");
        window = false;
        return {};
    }
    void exit(int code) override { exit_code = code; }
};

} // namespace cv::test
