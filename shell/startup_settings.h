#pragma once

#include "appserver/desktop_state.h"
#include "shell/embedded_assets.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cv {

// The art pre-fetch runs unless CV_DESKTOP_PREFETCH is exactly "0".
bool prefetch_flag(std::optional<std::string_view> variable);

// The "art" folder beside the executable when its "index.json" is a file.
std::optional<std::filesystem::path> installed_art_folder(const std::optional<std::filesystem::path>& resource_folder);

// A setting's bytes as the environment has them; nothing when it is unset.
using SettingBytes = std::function<std::optional<std::string>(const char* name)>;

// One line for each of CV_DESKTOP_SERVER, CV_DESKTOP_PREFETCH and CV_DESKTOP_UPDATES that is
// set (and not blank) to a value the program does not take, naming the setting and the
// built-in value used instead. The value itself is not repeated.
std::vector<std::string> ignored_setting_lines(const SettingBytes& setting);

// One line for each of the two folders in which nothing can be stored (it cannot be made, or a
// file cannot be written in it: read-only, full), saying what is not kept. The program runs on
// without what it could not store.
std::vector<std::string> storage_problem_lines(const std::filesystem::path& data_folder, const std::filesystem::path& cache_folder);

// An earlier version kept its cache in `data_folder`/cache: it moves to the cache folder when
// that does not exist yet, and is removed otherwise (or when it cannot be moved). Answers the
// line to log, if any.
std::optional<std::string> move_earlier_cache(const std::filesystem::path& data_folder, const std::filesystem::path& cache_folder);

// The settings of the desktop state, from the data and cache folders, the environment and the
// install.
DesktopSettings settle_desktop_settings(const std::filesystem::path& data_folder, const std::filesystem::path& cache_folder,
    std::string version);

// The embedded web client as the desktop state looks its files up.
AssetLookup embedded_lookup(EmbeddedAssetTable assets);

} // namespace cv
