#include "shell/startup_settings.h"

#include "base/environment.h"
#include "net/live_origin.h"
#include "platform/folders.h"

#include <system_error>

namespace cv {

bool prefetch_flag(std::optional<std::string_view> variable)
{
    return variable != "0";
}

std::optional<std::filesystem::path> installed_art_folder(const std::optional<std::filesystem::path>& resource_folder)
{
    if (!resource_folder)
        return std::nullopt;
    auto folder = *resource_folder / "art";
    std::error_code error;
    if (!std::filesystem::is_regular_file(folder / "index.json", error))
        return std::nullopt;
    return folder;
}

DesktopSettings settle_desktop_settings(const std::filesystem::path& data_folder, std::string version)
{
    return DesktopSettings{
        .origin = server_origin(),
        .cache_dir = data_folder / "cache",
        .data_dir = data_folder,
        .version = std::move(version),
        .installed_art_dir = installed_art_folder(resource_folder()),
        .prefetch = prefetch_flag(environment_setting("CV_DESKTOP_PREFETCH")),
    };
}

AssetLookup embedded_lookup(EmbeddedAssetTable assets)
{
    return [assets](std::string_view path) -> std::optional<AssetFile> {
        auto file = resolve_asset(assets, path);
        if (!file)
            return std::nullopt;
        return AssetFile{std::move(file->bytes), std::move(file->mime_type), file->compressed};
    };
}

} // namespace cv
