#pragma once

#include "appserver/app_entry.h"
#include "platform/desktop_host.h"
#include "updates/update_state.h"

namespace cv {

// The application handle over the desktop host, for the app scheme and for self-update:
// callable from any thread, every window call runs on the main thread.
class HostAppHandle final : public AppHandle, public UpdateApp {
public:
    explicit HostAppHandle(DesktopHost& host)
        : m_host(host)
    {
    }
    bool has_main_window() override;
    bool close_main_window() override;
    Result<void> destroy_main_window() override;
    void exit(int code) override;

private:
    DesktopHost& m_host;
};

} // namespace cv
