#pragma once

#include "appserver/desktop_state.h"
#include "shell/embedded_assets.h"

#include <filesystem>
#include <optional>
#include <string_view>

namespace cv {

// The art pre-fetch runs unless CV_DESKTOP_PREFETCH is exactly "0".
bool prefetch_flag(std::optional<std::string_view> variable);

// The "art" folder beside the executable when its "index.json" is a file.
std::optional<std::filesystem::path> installed_art_folder(const std::optional<std::filesystem::path>& resource_folder);

// The settings of the desktop state, from the data folder, the environment and the install.
DesktopSettings settle_desktop_settings(const std::filesystem::path& data_folder, std::string version);

// The embedded web client as the desktop state looks its files up.
AssetLookup embedded_lookup(EmbeddedAssetTable assets);

} // namespace cv
