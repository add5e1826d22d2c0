// Opens the window host's web view with the acceleration the program would choose (from
// CV_DESKTOP_GL and the display's GL renderer) on a page that draws with WebGL2, and prints
// the choice and what the page saw as one JSON line. Run under a display.

#include "base/environment.h"
#include "platform/desktop_host.h"
#include "shell/web_view_acceleration.h"

#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>

using namespace cv;

namespace {

// A full-window triangle in GLSL ES 3.00, read back at the centre.
constexpr std::string_view probe_page = R"(<!doctype html><title>webgl probe</title>
<canvas id="c" width="8" height="8"></canvas><script>
const report = (seen) => fetch('/report', { method: 'POST', body: JSON.stringify(seen) });
const gl = document.getElementById('c').getContext('webgl2');
if (!gl) {
  report({ webgl2: false });
} else {
  const shader = (type, text) => {
    const made = gl.createShader(type);
    gl.shaderSource(made, text);
    gl.compileShader(made);
    return made;
  };
  const program = gl.createProgram();
  gl.attachShader(program, shader(gl.VERTEX_SHADER, `#version 300 es
    void main() { vec2 p[3] = vec2[3](vec2(-1, -1), vec2(3, -1), vec2(-1, 3)); gl_Position = vec4(p[gl_VertexID], 0, 1); }`));
  gl.attachShader(program, shader(gl.FRAGMENT_SHADER, `#version 300 es
    precision mediump float; out vec4 colour; void main() { colour = vec4(1, 0.5, 0, 1); }`));
  gl.linkProgram(program);
  gl.useProgram(program);
  gl.drawArrays(gl.TRIANGLES, 0, 3);
  const pixel = new Uint8Array(4);
  gl.readPixels(4, 4, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, pixel);
  report({ webgl2: true, linked: gl.getProgramParameter(program, gl.LINK_STATUS), pixel: Array.from(pixel) });
}
</script>)";

} // namespace

int main()
{
    DesktopHost* running = nullptr;
    HardwareAcceleration acceleration = HardwareAcceleration::On;
    auto host = DesktopHost::create(HostSettings{
        .scheme = "cvapp",
        .app_origin = "cvapp://localhost/",
        // The test's own cache folder: probes of two test runs never share one.
        .web_data_folder = std::string(std::getenv("XDG_CACHE_HOME") ? std::getenv("XDG_CACHE_HOME") : "/tmp") + "/cv-webgl-probe",
        .scheme_handler = [&](AppRequest request, Responder respond) {
            if (request.address.find("/report") == std::string::npos) {
                respond(AppResponse{200, {{"Content-Type", "text/html"}}, std::string(probe_page)});
                return;
            }
            auto seen = nlohmann::json::parse(request.body, nullptr, false);
            std::printf("%s\n", nlohmann::json{{"acceleration", acceleration_name(acceleration)}, {"page", seen}}.dump().c_str());
            std::fflush(stdout);
            respond(AppResponse{204, {}, {}});
            DesktopHost::post([&] { running->request_exit(0); });
        },
        .open_outside_link = [](std::string) {},
    });
    if (!host) {
        std::fprintf(stderr, "cv-webgl-probe: %s\n", host.error().message.c_str());
        return 1;
    }
    running = host->get();
    return (*host)->run(
        [&] {
            acceleration = choose_acceleration(environment_setting("CV_DESKTOP_GL"), [&] { return (*host)->gl_renderer(); });
            return (*host)->open_main_window(WindowSpec{"cvapp://localhost/", "webgl probe", 400, 300, 100, 100, acceleration});
        },
        [](Error error) {
            std::fprintf(stderr, "cv-webgl-probe: %s\n", error.message.c_str());
            std::exit(1);
        });
}
