// cv-serve: the program's app scheme as plain HTTP on 127.0.0.1, for development and tests.
// It takes the program's steps to build the desktop state, and answers with the same router,
// without a window.

#include "appserver/app_entry.h"
#include "platform/folders.h"
#include "platform/memory_arenas.h"
#include "shell/app_context.h"
#include "shell/desktop_start.h"
#include "tools/cv-serve/http_server.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>

using namespace cv;

namespace {

// No window here: the quit request ends the process, through the exit hook as the program's
// end does, and a restart for an update installs at once.
class ServeAppHandle final : public ProgramHandle {
public:
    bool has_main_window() override { return false; }
    bool close_main_window() override { return false; }
    Result<void> destroy_main_window() override { return fail("there is no window"); }
    void exit(int code) override
    {
        if (auto updates = updates_.load().lock())
            updates->install_on_close();
        std::fflush(stdout);
        std::fflush(stderr);
        std::_Exit(code);
    }
    // The self-update whose ready update installs as cv-serve ends.
    void install_on_exit(std::weak_ptr<UpdateState> updates) { updates_.store(std::move(updates)); }

private:
    std::atomic<std::weak_ptr<UpdateState>> updates_;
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
    // With a data folder of its own, everything of the run stays in it.
    auto cache_folder = options->data_dir ? *data_folder / "cache" : local_cache_folder(*data_folder);
    auto desktop = build_desktop_state(*data_folder, cache_folder, *context, app);
    app->install_on_exit(desktop.updates);

    auto server = HttpServer::listen(options->port);
    if (!server) {
        std::fprintf(stderr, "cv-serve: %s\n", server.error().message.c_str());
        return 1;
    }
    std::printf("http://127.0.0.1:%d/\n", server->port());
    std::fflush(stdout);
    server->run([state = desktop.state](const RequestHead& head, std::string body) {
        AppResponse answer;
        serve_app_request(state, AppRequest{.method = head.method, .address = head.target, .headers = head.headers, .body = std::move(body)},
            [&](AppResponse response) { answer = std::move(response); });
        return answer;
    });
}
