#include "appserver/install_update_soon.h"

#include "base/log.h"

#include <chrono>
#include <thread>

namespace cv {

void install_update_soon(const std::shared_ptr<UpdateHook>& hook)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    if (auto installed = hook->restart_now(); !installed)
        log_line("update not installed: " + installed.error().message);
}

} // namespace cv
