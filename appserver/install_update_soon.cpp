/*
 * Sleeps by the given clock and then calls the hook, both on the calling thread, which is blocked
 * meanwhile.
 */
#include "appserver/install_update_soon.h"

#include "base/log.h"

namespace cv {

void install_update_soon(const std::shared_ptr<UpdateHook>& hook, const Clock& clock)
{
    clock.sleep_for(std::chrono::milliseconds(1500));
    if (auto installed = hook->restart_now(); !installed)
        log_line("update not installed: " + installed.error().message);
}

} // namespace cv
