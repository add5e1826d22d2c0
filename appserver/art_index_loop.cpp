/*
 * Refreshes the art index and logs the outcome, then sleeps on the state's clock; the 900 s run
 * from the end of a refresh, so a slow one delays the next.
 */
#include "appserver/art_index_loop.h"

#include "art/art_sync.h"
#include "base/log.h"

namespace cv {

namespace {

constexpr auto refresh_interval = std::chrono::seconds(900);

} // namespace

void art_index_loop(const std::shared_ptr<DesktopState>& state)
{
    while (true) {
        auto outcome = sync_art_index(state->art, state->settings.prefetch);
        log_line("art index: " + std::string(display_name(outcome)));
        state->clock->sleep_for(refresh_interval);
    }
}

} // namespace cv
