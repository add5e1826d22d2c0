#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <string_view>
#include <vector>

namespace cv {

// How old a folder of an earlier install must be before it is removed.
inline constexpr std::chrono::seconds installer_folder_min_age{1800};

// The folders that earlier installs left in the temporary folder: named with the product
// name, "-", a version and "-updater-" (and the random rest), owned by this user, a folder
// and not a link, last written at least `min_age` before `now` (and not after it), holding
// nothing but plain files named with the product name, "-", a version and "-installer.run".
// In listing order; anything that cannot be read keeps its folder.
std::vector<std::filesystem::path> find_old_installer_folders(const std::filesystem::path& temporary_folder,
    std::string_view product, std::chrono::system_clock::time_point now, std::chrono::seconds min_age);

// Removes the folders found with the minimum age above; answers how many went.
size_t remove_old_installers(const std::filesystem::path& temporary_folder, std::string_view product,
    std::chrono::system_clock::time_point now);

} // namespace cv
