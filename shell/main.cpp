#include "appserver/app_entry.h"
#include "base/environment.h"
#include "base/log.h"
#include "base/named_thread.h"
#include "platform/desktop_host.h"
#include "platform/folders.h"
#include "platform/memory_arenas.h"
#include "platform/single_instance.h"
#include "shell/app_context.h"
#include "shell/command_line.h"
#include "shell/setup.h"
#include "signin/link_opener.h"
#include "updates/crash_capture.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <unistd.h>
#include <vector>

using namespace cv;

namespace {

[[noreturn]] void stop(const std::string& message)
{
    std::fprintf(stderr, "%s\n", message.c_str());
    std::fflush(stderr);
    std::_Exit(101);
}

HandOver this_start(int argc, char** argv)
{
    HandOver hand_over;
    for (int i = 1; i < argc; ++i)
        hand_over.arguments.emplace_back(argv[i]);
    if (char* folder = ::getcwd(nullptr, 0)) {
        hand_over.working_folder = folder;
        std::free(folder);
    }
    for (const char* name : {"XDG_ACTIVATION_TOKEN", "DESKTOP_STARTUP_ID"}) {
        if (auto token = environment_setting(name); token && hand_over.activation_token.empty())
            hand_over.activation_token = std::move(*token);
    }
    return hand_over;
}

void on_second_instance(DesktopHost& host, const HandOver& hand_over)
{
    // The arguments and the working folder of a later start are not used.
    host.bring_back_main_window(hand_over.activation_token);
}

} // namespace

int main(int argc, char** argv)
{
    // Answered before anything else: no display, no running instance needed.
    std::vector<std::string_view> arguments(argv + 1, argv + argc);
    if (auto reply = command_line_reply(arguments)) {
        std::fputs(reply->c_str(), stdout);
        return 0;
    }
    bound_memory_arenas();
    std::optional<AppContext> context;
    auto context_thread = run_on_thread_with_stack("context", 8 * 1024 * 1024, [&] {
        if (auto made = generated_context(builtin_asset_table()))
            context = std::move(*made);
    });
    if (!context_thread)
        stop("unable to create thread with 8MiB stack");
    if (!context) {
        std::fprintf(stderr, "creating the generated application context failed\n");
        return 101;
    }

    auto data_folder = local_data_folder();
    auto instance_folder = single_instance_folder(data_folder ? std::optional(*data_folder) : std::nullopt, "/tmp");
    if (!instance_folder)
        stop("Corvantis could not start: " + instance_folder.error().message);
    auto instance = SingleInstance::claim(*instance_folder, this_start(argc, argv));
    if (!instance)
        stop("Corvantis could not start: " + instance.error().message);
    if ((*instance)->role() == SingleInstance::Role::handed_over)
        return 0;

    // Built by set-up on the main thread, where the scheme's requests also come in.
    StartedDesktop desktop;
    auto host = DesktopHost::create(HostSettings{
        .application_id = std::string(context->config.identifier),
        .application_name = std::string(context->config.product_name),
        .scheme = "cvapp",
        .app_origin = "cvapp://localhost/",
        // Without a data folder set-up ends the program before the web view stores anything.
        .web_data_folder = data_folder.value_or(*instance_folder),
        .web_cache_folder = local_cache_folder(data_folder.value_or(*instance_folder)),
        .icon_file = resource_folder().value_or("") / "icons" / "icon.png",
        .scheme_handler = [&desktop](AppRequest request, Responder responder) {
            app_protocol(desktop.state, std::move(request), std::move(responder));
        },
        .open_outside_link = [](std::string url) { (void)open_web_link(url); },
    });
    if (!host)
        stop("Corvantis could not start: " + host.error().message);
    (*host)->watch_hand_overs(**instance, [&](HandOver hand_over) { on_second_instance(**host, hand_over); });
    (*host)->end_on_signals();

    int code = (*host)->run([&] { return setup_app(**host, *context, desktop); },
        [](Error error) {
            record_fatal_stop("Failed to setup app: " + error.message);
            stop("Failed to setup app: " + error.message);
        });
    // A start from here on runs on its own; one during an install ends by the install's marker.
    (*instance)->release();
    // The exit hook: an update that is ready installs as the program ends.
    if (desktop.updates)
        desktop.updates->install_on_close();
    // Request threads may still run: end without tearing down what they use.
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(code);
}
