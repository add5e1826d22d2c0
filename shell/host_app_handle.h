#pragma once

#include "appserver/app_entry.h"
#include "platform/desktop_host.h"

namespace cv {

// The application handle over the desktop host: callable from any thread, every window
// call runs on the main thread.
class HostAppHandle final : public AppHandle {
public:
    explicit HostAppHandle(DesktopHost& host)
        : m_host(host)
    {
    }
    bool has_main_window() override;
    bool close_main_window() override;
    void exit(int code) override;

private:
    DesktopHost& m_host;
};

} // namespace cv
