#pragma once

#include "platform/desktop_host.h"
#include "shell/program_handle.h"

namespace cv {

// The application handle over the desktop host, for the app scheme and for self-update:
// callable from any thread, every window call runs on the main thread.
class HostAppHandle final : public ProgramHandle {
public:
    explicit HostAppHandle(DesktopHost& host)
        : host_(host)
    {
    }
    bool has_main_window() override;
    bool close_main_window() override;
    Result<void> destroy_main_window() override;
    void exit(int code) override;

private:
    DesktopHost& host_;
};

} // namespace cv
