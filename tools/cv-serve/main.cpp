// cv-serve: the program's app scheme as plain HTTP on 127.0.0.1, for development and tests.
// It builds the same desktop state and router as the program, without a window.

#include "appserver/app_entry.h"
#include "base/version.h"
#include "platform/folders.h"
#include "shell/app_context.h"
#include "shell/startup_settings.h"
#include "signin/link_opener.h"
#include "signin/session_store.h"
#include "updates/update_check.h"

#include <cstdio>
#include <cstdlib>
#include <httplib.h>
#include <string>

using namespace cv;

namespace {

// No window here: the quit request ends the process, through the exit hook as the program's
// end does, and a restart for an update installs at once.
class ServeAppHandle final : public AppHandle, public UpdateApp {
public:
    bool has_main_window() override { return false; }
    bool close_main_window() override { return false; }
    Result<void> destroy_main_window() override { return fail("there is no window"); }
    void exit(int code) override
    {
        if (auto updates = published_update_state())
            updates->install_on_close();
        std::fflush(stdout);
        std::fflush(stderr);
        std::_Exit(code);
    }
};

struct Options {
    int port = 0;
    std::optional<std::filesystem::path> data_dir;
};

std::optional<Options> parse_options(int argc, char** argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        std::string_view argument = argv[i];
        if (argument == "--port" && i + 1 < argc) {
            char* end = nullptr;
            long port = std::strtol(argv[++i], &end, 10);
            if (*end != '\0' || port < 0 || port > 65535)
                return std::nullopt;
            options.port = static_cast<int>(port);
        } else if (argument == "--data-dir" && i + 1 < argc) {
            options.data_dir = std::filesystem::absolute(argv[++i]);
        } else {
            return std::nullopt;
        }
    }
    return options;
}

void answer(const httplib::Request& request, httplib::Response& response)
{
    // cpp-httplib 0.11 cuts every answer to the request's Range by itself, while the router's
    // answers have the range applied already (or are whole on purpose). The server owns the
    // request, so forgetting the ranges it parsed is safe; drop this once the library leaves
    // a handler's answer as it is.
    const_cast<httplib::Request&>(request).ranges.clear();
    Headers headers;
    for (const auto& [name, value] : request.headers) {
        // The web view sends neither of these; the router must not rely on them.
        if (name == "REMOTE_ADDR" || name == "REMOTE_PORT" || name == "LOCAL_ADDR" || name == "LOCAL_PORT")
            continue;
        headers.emplace_back(name, value);
    }
    IncomingRequest incoming{request.method, request.target, std::move(headers), request.body};
    serve_app_request(std::move(incoming), [&](AppResponse answer) {
        response.status = answer.status;
        for (auto& [name, value] : answer.headers)
            response.headers.emplace(std::move(name), std::move(value));
        response.body = std::move(answer.body);
    });
}

} // namespace

int main(int argc, char** argv)
{
    auto options = parse_options(argc, argv);
    if (!options) {
        std::fprintf(stderr, "usage: cv-serve [--port PORT] [--data-dir DIR]\n");
        return 2;
    }
    auto data_folder = options->data_dir ? Result<std::filesystem::path>(*options->data_dir) : local_data_folder();
    if (!data_folder) {
        std::fprintf(stderr, "cv-serve: %s\n", data_folder.error().message.c_str());
        return 1;
    }
    auto context = generated_context(builtin_asset_table());
    if (!context) {
        std::fprintf(stderr, "cv-serve: %s\n", context.error().message.c_str());
        return 1;
    }

    auto app = std::make_shared<ServeAppHandle>();
    publish_app_handle(app);
    std::string version(context->config.version);
    auto state = new_desktop_state(settle_desktop_settings(*data_folder, version), embedded_lookup(context->assets), &open_web_link,
        session_secret_service());
    start_desktop_workers(state);
    start_updates_if_enabled(app, version, *data_folder, *state);
    publish_desktop_state(state);

    httplib::Server server;
    // Sign-in holds its request for minutes: room for it beside the page's bursts.
    server.new_task_queue = [] { return new httplib::ThreadPool(64); };
    server.set_payload_max_length(256 * 1024 * 1024);
    // An answer's head and body go out as separate writes; without this a small answer waits
    // for the client's delayed acknowledgement.
    server.set_tcp_nodelay(true);
    // The page keeps its connections; do not make it reconnect after every fifth request.
    server.set_keep_alive_max_count(1000);
    server.Get(".*", answer);
    server.Post(".*", answer);
    server.Put(".*", answer);
    server.Delete(".*", answer);
    server.Patch(".*", answer);
    server.Options(".*", answer);

    int port = options->port == 0 ? server.bind_to_any_port("127.0.0.1") : (server.bind_to_port("127.0.0.1", options->port) ? options->port : -1);
    if (port < 0) {
        std::fprintf(stderr, "cv-serve: cannot listen on 127.0.0.1:%d\n", options->port);
        return 1;
    }
    std::printf("http://127.0.0.1:%d/\n", port);
    std::fflush(stdout);
    server.listen_after_bind();
    return 0;
}
