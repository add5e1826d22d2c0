// cv-serve: the program's app scheme as plain HTTP on 127.0.0.1, for development and tests.
// It builds the same desktop state and router as the program, without a window.

#include "appserver/app_entry.h"
#include "base/version.h"
#include "platform/folders.h"
#include "platform/memory_arenas.h"
#include "shell/app_context.h"
#include "shell/startup_settings.h"
#include "signin/link_opener.h"
#include "signin/session_store.h"
#include "tools/cv-serve/http_server.h"
#include "updates/update_check.h"

#include <cstdio>
#include <cstdlib>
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

AppResponse answer(const RequestHead& head, std::string body)
{
    AppResponse answer;
    serve_app_request(IncomingRequest{head.method, head.target, head.headers, std::move(body)},
        [&](AppResponse response) { answer = std::move(response); });
    return answer;
}

} // namespace

int main(int argc, char** argv)
{
    bound_memory_arenas();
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

    auto server = HttpServer::listen(options->port);
    if (!server) {
        std::fprintf(stderr, "cv-serve: %s\n", server.error().message.c_str());
        return 1;
    }
    std::printf("http://127.0.0.1:%d/\n", server->port());
    std::fflush(stdout);
    server->run(&answer);
}
