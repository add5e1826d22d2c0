// The installer: this program with the payload of one version appended (see payload.h).
//
//   installer [/D=FOLDER]   installs into FOLDER (by default ~/.local/opt/corvantis)
//   installer /P /UPDATE [/R]
//                           replaces the install named by CV_INSTALL_DIR once the process
//                           CV_INSTALL_WAIT_PID has ended, then with /R starts it again
//                           with the argument "/R"
//   uninstall               this program without a payload, as the file "uninstall" of an
//                           install: removes the install, its menu entry and its icons
//
// The new version is unpacked beside the install and takes its place in one rename, so a
// failure at any point leaves the old version as it was. Both then write the menu entry and
// the icons for the install.

#include "base/log.h"
#include "base/version.h"
#include "platform/folders.h"
#include "tools/release/desktop_files.h"
#include "tools/release/install_folder.h"
#include "tools/release/payload.h"

#include <cstdio>
#include <cstdlib>
#include <csignal>
#include <cstring>
#include <fstream>
#include <optional>
#include <spawn.h>
#include <string>
#include <vector>

extern char** environ;

using namespace cv;

namespace {

constexpr std::string_view program_name = "corvantis";
constexpr auto wait_limit = std::chrono::seconds(60);

struct Options {
    bool update = false;
    bool relaunch = false;
    std::optional<std::filesystem::path> folder;
};

std::optional<Options> parse_options(int argc, char** argv)
{
    Options options;
    bool quiet_mode = false;
    for (int i = 1; i < argc; ++i) {
        std::string_view argument = argv[i];
        if (argument == "/P")
            quiet_mode = true;
        else if (argument == "/UPDATE")
            options.update = true;
        else if (argument == "/R")
            options.relaunch = true;
        else if (argument.starts_with("/D=") && argument.size() > 3)
            options.folder = std::filesystem::path(argument.substr(3));
        else
            return std::nullopt;
    }
    // An update names its folder through the environment and always runs without asking.
    if (options.update && (options.folder || !quiet_mode))
        return std::nullopt;
    if (!options.update && options.relaunch)
        return std::nullopt;
    return options;
}

void say(std::string_view text)
{
    std::string line = "[cv-installer] " + std::string(text) + "\n";
    std::fputs(line.c_str(), stderr);
}

[[noreturn]] void give_up(std::string_view text)
{
    say(text);
    std::exit(1);
}

std::optional<std::string> variable(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value ? std::optional<std::string>(value) : std::nullopt;
}

std::filesystem::path default_folder()
{
    auto home = variable("HOME");
    if (!home || !home->starts_with('/'))
        give_up("HOME is not set; name the folder with /D=FOLDER");
    return std::filesystem::path(*home) / ".local" / "opt" / program_name;
}

// The program again, in a session of its own, without the installer's variables.
bool start_program(const std::filesystem::path& folder)
{
    std::vector<std::string> variables;
    for (char** entry = environ; *entry; ++entry) {
        std::string_view text = *entry;
        if (!text.starts_with("CV_INSTALL_DIR=") && !text.starts_with("CV_INSTALL_WAIT_PID="))
            variables.emplace_back(text);
    }
    std::vector<char*> envp;
    for (auto& text : variables)
        envp.push_back(text.data());
    envp.push_back(nullptr);
    std::string program = (folder / program_name).string();
    std::string relaunch = "/R";
    char* argv[] = {program.data(), relaunch.data(), nullptr};
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    pid_t pid = 0;
    int error = ::posix_spawn(&pid, program.c_str(), nullptr, &attributes, argv, envp.data());
    posix_spawnattr_destroy(&attributes);
    if (error != 0)
        say("cannot start " + program + ": " + std::strerror(error));
    return error == 0;
}

void write_menu_entry(const std::filesystem::path& folder, const Payload& payload)
{
    auto data_home = user_data_home();
    auto written = data_home ? write_desktop_files(*data_home, folder, payload) : Result<int>(std::unexpected(data_home.error()));
    if (!written)
        say("the menu entry was not written: " + written.error().message);
}

int uninstall(const std::filesystem::path& folder, int argc)
{
    if (argc > 1) {
        std::fputs("usage: uninstall\n", stderr);
        return 2;
    }
    std::error_code error;
    if (!is_install_folder(folder) || !std::filesystem::is_regular_file(folder / program_name, error))
        give_up("no Corvantis install in " + folder.string());
    if (auto data_home = user_data_home()) {
        if (auto removed = remove_desktop_files(*data_home, folder); !removed)
            say("the menu entry stays: " + removed.error().message);
    }
    std::filesystem::remove_all(folder, error);
    if (error)
        give_up("cannot remove " + folder.string() + ": " + error.message());
    auto data = user_data_home();
    say("Corvantis removed from " + folder.string()
        + (data ? "; its data stays in " + (*data / app_identifier).string() : std::string()));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    std::error_code unknown;
    auto self = std::filesystem::read_symlink("/proc/self/exe", unknown);
    if (self.filename() == std::filesystem::path(uninstall_marker))
        return uninstall(self.parent_path(), argc);
    auto options = parse_options(argc, argv);
    if (!options) {
        std::fputs("usage: installer [/D=FOLDER] | installer /P /UPDATE [/R]\n", stderr);
        return 2;
    }
    std::ifstream file("/proc/self/exe", std::ios::binary);
    std::string own((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (!file)
        give_up("cannot read this installer");
    auto payload = read_installer_payload(own);
    if (!payload)
        give_up("this installer is damaged: " + payload.error().message);

    std::filesystem::path target;
    if (options->update) {
        auto folder = variable("CV_INSTALL_DIR");
        if (!folder || !folder->starts_with('/'))
            give_up("CV_INSTALL_DIR does not name the install to update");
        target = *folder;
        if (!is_install_folder(target))
            give_up(target.string() + " is not an install of this program");
        if (auto pid = variable("CV_INSTALL_WAIT_PID")) {
            if (!wait_for_end(std::atoi(pid->c_str()), std::chrono::steady_clock::now() + wait_limit))
                give_up("the running program did not end; nothing was changed");
        }
    } else {
        target = options->folder.value_or(default_folder());
        if (!target.is_absolute())
            target = std::filesystem::absolute(target);
    }

    auto unpacked = unpack_beside(*payload, target);
    if (!unpacked)
        give_up("not installed: " + unpacked.error().message);
    if (auto placed = take_place(*unpacked, target); !placed) {
        std::error_code ignored;
        std::filesystem::remove_all(*unpacked, ignored);
        give_up("not installed: " + placed.error().message);
    }
    say("Corvantis " + payload->version + " installed in " + target.string());
    write_menu_entry(target, *payload);
    bool started = !options->relaunch || start_program(target);
    // After an exchange the old version lies where the new one was unpacked.
    std::error_code ignored;
    std::filesystem::remove_all(*unpacked, ignored);
    return started ? 0 : 1;
}
