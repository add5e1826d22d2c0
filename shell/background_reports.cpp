#include "shell/background_reports.h"

#include "base/log.h"
#include "base/named_thread.h"
#include "platform/folders.h"
#include "updates/crash_reports.h"
#include "updates/installer_cleanup.h"

#include <chrono>
#include <thread>

namespace cv {

void start_installer_cleanup(std::string product)
{
    (void)start_named_thread("update-cleanup", [product = std::move(product)] {
        std::this_thread::sleep_for(std::chrono::seconds(30));
        size_t removed = remove_old_installers(temporary_folder(), product, std::chrono::system_clock::now());
        if (removed > 0)
            log_line(std::to_string(removed) + " old update installer folder(s) removed");
    });
}

void start_crash_reports(std::filesystem::path data_dir, LiveServerOrigin origin)
{
    (void)start_named_thread("crash-report", [data_dir = std::move(data_dir), origin = std::move(origin)] {
        std::this_thread::sleep_for(std::chrono::seconds(10));
        size_t reported = send_earlier_crashes(data_dir, origin);
        if (reported > 0)
            log_line(std::to_string(reported) + " earlier crash(es) reported");
    });
}

} // namespace cv
