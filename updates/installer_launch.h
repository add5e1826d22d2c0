#pragma once

#include "base/error.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace cv {

// "/P" and "/UPDATE", then "/R" when the installer is to start the program again.
std::vector<std::string> installer_arguments(bool relaunch);

// The names the installer is written under; the cleanup of old installers knows them.
std::string installer_folder_prefix(std::string_view product, std::string_view version);
std::string installer_file_name(std::string_view product, std::string_view version);

struct InstallerStart {
    std::filesystem::path temporary_folder;
    std::string product;
    // A version already checked to be a semantic version: it goes into the names.
    std::string version;
    bool relaunch = false;
    // The install folder the installer replaces, and the process it waits for.
    std::filesystem::path program_folder;
    int waits_for = 0;
};

// Writes the installer into a fresh folder that only the user can enter, reads the file
// back and compares it with the bytes, and starts it with its arguments, in a session of
// its own. CV_INSTALL_DIR and CV_INSTALL_WAIT_PID tell it the folder and the process.
// Answers the installer's path.
Result<std::filesystem::path> start_installer(std::string_view installer, const InstallerStart& start);

} // namespace cv
