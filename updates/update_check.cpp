#include "updates/update_check.h"

#include "base/named_thread.h"

namespace cv {

namespace {

// Returns after the download and its verification, successful or not.
void fetch_update(UpdateState& state, UpdateChannel& channel, const UpdateOffer& offer)
{
    if (!state.download_started(offer))
        return;
    auto installer = channel.download(offer, [&](uint64_t length, std::optional<uint64_t> declared) {
        state.chunk_received(length, declared);
    });
    Result<void> verified = installer ? channel.verify(*installer, offer) : std::unexpected(installer.error());
    if (!verified) {
        state.check_failed(state.download_refused(offer, verified.error().message));
        return;
    }
    state.download_verified(PendingUpdate{offer, std::move(*installer)});
    if (state.auto_install()) {
        state.update_log("CV_DESKTOP_UPDATE_AUTO=1: installing now (as Restart now)");
        if (auto restarted = state.restart_now(); !restarted)
            state.update_log("not installed: " + restarted.error().message);
    }
}

} // namespace

void check_for_update(UpdateState& state)
{
    state.check_started();
    auto channel = state.self_update().open_channel(state.current());
    if (!channel)
        return state.check_failed(channel.error().message);
    state.update_log("checking (this is " + state.current() + ")");
    auto answer = (*channel)->check();
    if (!answer)
        return state.check_failed(answer.error().message);
    if (std::holds_alternative<NoReleasePublished>(*answer)) {
        state.update_log("no release published yet");
        return state.check_ended_quietly();
    }
    if (std::holds_alternative<UpToDate>(*answer)) {
        state.update_log("up to date");
        return state.check_ended_quietly();
    }
    fetch_update(state, **channel, std::get<UpdateOffer>(*answer));
}

void start_update_thread(std::shared_ptr<UpdateState> state)
{
    (void)start_named_thread("app-update", [state = std::move(state)] {
        state->clock().sleep_for(first_update_check_after);
        for (;;) {
            check_for_update(*state);
            state->clock().sleep_for(update_check_interval);
        }
    });
}

} // namespace cv
