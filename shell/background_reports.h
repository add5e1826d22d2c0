#pragma once

#include "net/live_origin.h"

#include <filesystem>
#include <string>

namespace cv {

// The thread "update-cleanup": 30 s after start, removes old installer folders from the
// temporary folder and says how many went.
void start_installer_cleanup(std::string product);

// The thread "crash-report": 10 s after start, sends the crashes of earlier runs and says
// how many were reported.
void start_crash_reports(std::filesystem::path data_dir, LiveServerOrigin origin);

} // namespace cv
