// Opens the window host's web view, with the acceleration the program would choose, on the
// renderers' harness page at cvapp://localhost/tests/web/render/harness/desktop.html. Every
// request of the app scheme is answered from the harness server named by CV_RENDER_HARNESS
// (an http://127.0.0.1:PORT origin); the page's POST of "/report" is printed as one JSON line
// with the acceleration, and the probe ends. Run under a display.

#include "base/environment.h"
#include "platform/desktop_host.h"
#include "shell/web_view_acceleration.h"

#include <httplib.h>

#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

using namespace cv;

namespace {

// The path and query of an app-scheme URI.
std::string target_of(const std::string& uri)
{
    constexpr std::string_view origin = "cvapp://localhost";
    return uri.starts_with(origin) ? uri.substr(origin.size()) : "/";
}

} // namespace

int main()
{
    const char* harness = std::getenv("CV_RENDER_HARNESS");
    if (!harness || !std::string_view(harness).starts_with("http://127.0.0.1:")) {
        std::fprintf(stderr, "cv-render-probe: CV_RENDER_HARNESS must be http://127.0.0.1:PORT\n");
        return 2;
    }
    const std::string origin = harness;
    DesktopHost* running = nullptr;
    HardwareAcceleration acceleration = HardwareAcceleration::On;
    auto host = DesktopHost::create(HostSettings{
        .scheme = "cvapp",
        .app_origin = "cvapp://localhost/",
        .web_data_folder = std::string(std::getenv("XDG_CACHE_HOME") ? std::getenv("XDG_CACHE_HOME") : "/tmp") + "/cv-render-probe",
        .scheme_handler = [&](AppRequest request, Responder respond) {
            const std::string target = target_of(request.address);
            if (request.method == "POST" && target == "/report") {
                auto seen = nlohmann::json::parse(request.body, nullptr, false);
                std::printf("%s\n", nlohmann::json{{"acceleration", acceleration_name(acceleration)}, {"page", seen}}.dump().c_str());
                std::fflush(stdout);
                respond(AppResponse{204, {}, {}});
                DesktopHost::post([&] { running->request_exit(0); });
                return;
            }
            std::thread([origin, target, respond = std::move(respond)] {
                httplib::Client client(origin);
                client.set_read_timeout(20);
                auto answer = client.Get(target);
                if (!answer) {
                    respond(AppResponse{502, {{"Content-Type", "text/plain"}}, "harness unavailable"});
                    return;
                }
                Headers headers;
                if (answer->has_header("Content-Type")) headers.emplace_back("Content-Type", answer->get_header_value("Content-Type"));
                respond(AppResponse{static_cast<uint16_t>(answer->status), std::move(headers), answer->body});
            }).detach();
        },
        .open_outside_link = [](std::string) {},
    });
    if (!host) {
        std::fprintf(stderr, "cv-render-probe: %s\n", host.error().message.c_str());
        return 1;
    }
    running = host->get();
    return (*host)->run(
        [&] {
            acceleration = choose_acceleration(environment_setting("CV_DESKTOP_GL"), [&] { return (*host)->gl_renderer(); });
            return (*host)->open_main_window(WindowSpec{"cvapp://localhost/tests/web/render/harness/desktop.html", "render probe", 400, 300, 100, 100, acceleration});
        },
        [](Error error) {
            std::fprintf(stderr, "cv-render-probe: %s\n", error.message.c_str());
            std::exit(1);
        });
}
