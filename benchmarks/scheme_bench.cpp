// Bodies of 1 MiB and 16 MiB fetched by a page through the app scheme of the window host,
// timed inside the page. Run under a display: xvfb-run build/benchmarks/bench_scheme

#include "platform/desktop_host.h"

#include <cstdio>
#include <cstdlib>
#include <string>

using namespace cv;

namespace {

// For each size the page makes one untimed fetch, then seven timed ones, and takes element 3 of
// the sorted times as the median. The sort needs its compare function because JavaScript otherwise
// orders numbers as text. The report is a JSON object keyed by the size in bytes, such as
// "1048576".
constexpr std::string_view bench_page = R"(<!doctype html><title>scheme bench</title><script>
async function once(size) {
  const started = performance.now();
  const response = await fetch('/body?size=' + size);
  const bytes = await response.arrayBuffer();
  if (bytes.byteLength !== size) throw new Error('short body');
  return performance.now() - started;
}
(async () => {
  const figures = {};
  for (const size of [1 << 20, 16 << 20]) {
    await once(size);
    const runs = [];
    for (let i = 0; i < 7; i++) runs.push(await once(size));
    runs.sort((a, b) => a - b);
    figures[size] = runs[3];
  }
  await fetch('/report', { method: 'POST', body: JSON.stringify(figures) });
})();
</script>)";

// Reads the digits after "size=", so "/body?size=1048576" gives 1048576, and an address without it
// gives 0. The copy into a string supplies the terminating zero that strtoull needs.
size_t size_from(std::string_view uri)
{
    auto at = uri.find("size=");
    return at == std::string_view::npos ? 0 : std::strtoull(std::string(uri.substr(at + 5)).c_str(), nullptr, 10);
}

} // namespace

int main()
{
    // The handler captures this pointer by reference because the host does not exist yet when the
    // handler is made. It is set before run opens the window whose page sends the report.
    DesktopHost* running = nullptr;
    auto host = DesktopHost::create(HostSettings{
        .scheme = "cvapp",
        .app_origin = "cvapp://localhost/",
        .web_data_folder = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/cv-scheme-bench",
        .scheme_handler = [&](AppRequest request, Responder respond) {
            if (request.address.find("/body") != std::string::npos) {
                // The body is built inside the request, so the page's time includes filling it.
                respond(AppResponse{200, {{"Content-Type", "application/octet-stream"}}, std::string(size_from(request.address), 'x')});
            } else if (request.address.find("/report") != std::string::npos) {
                std::printf("scheme body of 1 MiB and 16 MiB, median of 7 fetches in ms: %s\n", request.body.c_str());
                std::fflush(stdout);
                respond(AppResponse{204, {}, {}});
                // The report is answered first and the exit is posted, not called from within the
                // handler.
                DesktopHost::post([&] { running->request_exit(0); });
            } else {
                // Any other address gets the page itself, which covers the window's start address.
                respond(AppResponse{200, {{"Content-Type", "text/html"}}, std::string(bench_page)});
            }
        },
        .open_outside_link = [](std::string) {},
    });
    if (!host) {
        std::fprintf(stderr, "bench_scheme: %s\n", host.error().message.c_str());
        return 1;
    }
    running = host->get();
    return (*host)->run([&] { return (*host)->open_main_window(WindowSpec{"cvapp://localhost/", "scheme bench", 800, 600, 400, 300}); },
        [](Error error) { std::fprintf(stderr, "bench_scheme: %s\n", error.message.c_str()); std::exit(1); });
}
