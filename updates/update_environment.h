#pragma once

#include "base/error.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace cv {

// An environment variable's value; nothing when it is unset or not valid UTF-8. The program
// reads its environment with `environment_setting`.
using EnvironmentLookup = std::function<std::optional<std::string>(const char* name)>;

// CV_DESKTOP_UPDATES "0" turns self-update off and "1" on; any other value, or none, leaves
// it to the install: on exactly when an `uninstall` file stands beside the executable.
bool updates_enabled_by(std::optional<std::string_view> variable, bool uninstall_file_beside);
// For the program in `program_folder`, with CV_DESKTOP_UPDATES from the environment.
bool updates_enabled(const std::optional<std::filesystem::path>& program_folder);

// CV_DESKTOP_UPDATE_AUTO: a verified update installs at once only for exactly "1".
bool auto_install_by(std::optional<std::string_view> variable);

// The built-in manifest address: the live server's host over https.
std::string builtin_update_endpoint();

// What one check is built from, read from the environment at every check.
struct UpdaterSettings {
    std::string endpoint;
    // A root certificate trusted besides the system's, and the file it came from.
    std::optional<std::string> extra_ca_pem;
    std::filesystem::path extra_ca_path;
};

// CV_DESKTOP_UPDATE_URL, parsed as an absolute URL, replaces the endpoint
// ("CV_DESKTOP_UPDATE_URL: <parse error>"); CV_DESKTOP_UPDATE_CA names a file read whole
// ("CV_DESKTOP_UPDATE_CA <path>: <I/O error>").
Result<UpdaterSettings> updater_settings(const EnvironmentLookup& environment);

} // namespace cv
