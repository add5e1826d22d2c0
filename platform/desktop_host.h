#pragma once

#include "base/app_exchange.h"
#include "base/error.h"
#include "platform/hardware_acceleration.h"
#include "platform/single_instance.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace cv {

struct WindowSpec {
    std::string url;
    std::string title;
    int width = 0;
    int height = 0;
    int min_width = 0;
    int min_height = 0;
    HardwareAcceleration acceleration = HardwareAcceleration::On;
};

// Called on the main thread for each request of the app scheme, with its address, method,
// headers and body as the view gives them; must return at once.
using SchemeHandler = std::function<void(AppRequest, Responder)>;

struct HostSettings {
    // The program name and WM class of the window, which the desktop entry names too.
    std::string application_id;
    std::string application_name;
    std::string scheme;
    // Navigation of the main frame is kept to URLs that begin with this text.
    std::string app_origin;
    // The web view keeps its storage in the first and its cache in the second.
    std::filesystem::path web_data_folder;
    std::filesystem::path web_cache_folder;
    std::filesystem::path icon_file;
    SchemeHandler scheme_handler;
    // Links the page tries to navigate to outside the app origin go here.
    std::function<void(std::string)> open_outside_link;
};

// The window system: one GTK main loop, one web context with the app scheme, and the window
// "main". Every method but `post` must be called on the main thread.
class DesktopHost {
public:
    static Result<std::unique_ptr<DesktopHost>> create(HostSettings settings);
    ~DesktopHost();

    // Runs `on_hand_over` on the main thread for every hand-over the instance receives.
    void watch_hand_overs(const SingleInstance& instance, std::function<void(HandOver)> on_hand_over);

    // The renderer name that the display's GL driver gives ("llvmpipe (LLVM 15.0.6, 256
    // bits)"), from a GL context made for a window that is never shown; nothing when no GL
    // context can be made.
    std::optional<std::string> gl_renderer() const;

    Result<void> open_main_window(const WindowSpec& spec);
    bool has_main_window() const;
    // An ordinary close, as the window manager asks for it; false when there is no window.
    bool close_main_window();
    // Destroys the window outright, without a close request; false when there is none.
    bool destroy_main_window();
    void bring_back_main_window(const std::string& activation_token);

    // Runs the main loop: `setup` first, once the loop runs; ends when the main window has
    // closed or `request_exit` was called. Answers the exit code.
    int run(std::function<Result<void>()> setup, std::function<void(Error)> on_setup_failure);
    void request_exit(int code);
    // From now on SIGTERM, SIGINT and SIGHUP end the program as closing its window does (or
    // end the loop when no window is open). The first of them gives all three their default
    // action back, so that a second one ends the process at once.
    void end_on_signals();

    // Runs the closure on the main thread; callable from any thread.
    static void post(std::function<void()> closure);

private:
    struct Impl;
    explicit DesktopHost(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

} // namespace cv
