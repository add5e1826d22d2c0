// cv-crash-probe DATA_DIR signal|exception: installs the program's crash capture for the
// data folder and crashes, on the main thread with an invalid memory access or on the
// thread "crash-probe" with an exception nothing catches.

#include "base/named_thread.h"
#include "base/version.h"
#include "updates/crash_capture.h"

#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <string_view>
#include <thread>

int main(int argc, char** argv)
{
    std::string_view how = argc == 3 ? argv[2] : "";
    if (how != "signal" && how != "exception") {
        std::fputs("usage: cv-crash-probe DATA_DIR signal|exception\n", stderr);
        return 2;
    }
    cv::install_crash_hook(argv[1], cv::app_version);
    if (how == "signal") {
        volatile int* nowhere = nullptr;
        *nowhere = 1;
    }
    (void)cv::start_named_thread("crash-probe", [] { throw std::runtime_error("the probe failed on purpose"); });
    std::this_thread::sleep_for(std::chrono::seconds(10));
    return 0;
}
