/*
 * Gathers what the desktop state needs at start from the environment and the folders, and words
 * log lines for settings or folders that cannot be used. Some of these functions change the disk,
 * so their order counts: the earlier cache has to be moved before the storage check creates the
 * new cache folder, or it is deleted instead. Storage problems come back as text, not as failures.
 */
#include "shell/startup_settings.h"

#include "base/environment.h"
#include "net/live_origin.h"
#include "base/atomic_file.h"
#include "base/setting_text.h"
#include "platform/folders.h"

#include <system_error>

namespace cv {

// An unset variable compares unequal to "0", so the default is on; "false" and " 0" leave it on
// too.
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
    // The error_code form answers false for a missing path instead of throwing. Only the file's
    // presence counts; its content is not read.
    if (!std::filesystem::is_regular_file(folder / "index.json", error))
        return std::nullopt;
    return folder;
}

std::vector<std::string> ignored_setting_lines(const SettingBytes& setting)
{
    // Blank counts as unset, for every setting.
    auto given = [&](const char* name) -> std::optional<std::string> {
        auto value = setting(name);
        if (!value || trimmed_setting(*value) == std::string_view())
            return std::nullopt;
        // Returned untrimmed, so " 1" with its space is not taken as "1" and gets a line.
        return value;
    };
    auto one_of_zero_and_one = [](const std::string& value) { return value == "0" || value == "1"; };
    std::vector<std::string> lines;
    if (auto server = given("CV_DESKTOP_SERVER"); server && !usable_server_origin(*server))
        lines.push_back("ignored CV_DESKTOP_SERVER: not an http:// or https:// origin; the live server is " + std::string(builtin_server_origin));
    if (auto prefetch = given("CV_DESKTOP_PREFETCH"); prefetch && !one_of_zero_and_one(*prefetch))
        lines.push_back("ignored CV_DESKTOP_PREFETCH: not 0 or 1; the art pre-fetch stays on");
    if (auto updates = given("CV_DESKTOP_UPDATES"); updates && !one_of_zero_and_one(*updates))
        lines.push_back("ignored CV_DESKTOP_UPDATES: not 0 or 1; self-update runs only for an install");
    return lines;
}

namespace {

// Why nothing can be stored in the folder, or nothing when a file can be written there.
std::optional<std::string> storage_problem(const std::filesystem::path& folder)
{
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error)
        return error.message();
    auto probe = folder / ".storage-check";
    auto written = write_atomically(probe, std::string_view("stored"));
    // The probe is removed before the result is looked at, so a failed write is cleaned up too.
    // Only the write decides the answer, not the removal.
    std::filesystem::remove(probe, error);
    if (!written)
        return written.error().message;
    return std::nullopt;
}

} // namespace

std::optional<std::string> move_earlier_cache(const std::filesystem::path& data_folder, const std::filesystem::path& cache_folder)
{
    auto earlier = data_folder / "cache";
    std::error_code error;
    // Equal paths mean the cache in use, which must not be touched. symlink_status does not follow
    // links, so a link named "cache" is left alone too.
    if (earlier == cache_folder || !std::filesystem::is_directory(std::filesystem::symlink_status(earlier, error)))
        return std::nullopt;
    if (!std::filesystem::exists(std::filesystem::symlink_status(cache_folder, error))) {
        // rename needs an existing parent. An error here may be overwritten, since rename then
        // fails and reports its own.
        std::filesystem::create_directories(cache_folder.parent_path(), error);
        std::filesystem::rename(earlier, cache_folder, error);
        if (!error)
            return "the cache moved from " + earlier.string() + " to " + cache_folder.string();
    }
    // Reached when the target already exists or the rename failed, as it does between file
    // systems. On success remove_all clears the earlier error, so the line speaks of the removal
    // alone.
    std::filesystem::remove_all(earlier, error);
    return "the earlier cache " + earlier.string() + (error ? " could not be removed: " + error.message() : " was removed");
}

std::vector<std::string> storage_problem_lines(const std::filesystem::path& data_folder, const std::filesystem::path& cache_folder)
{
    std::vector<std::string> lines;
    if (auto problem = storage_problem(data_folder))
        lines.push_back("nothing can be stored in the data folder " + data_folder.string() + " (" + *problem
            + "): the logs, the crash and update records and the page's storage are not kept");
    if (auto problem = storage_problem(cache_folder))
        lines.push_back("nothing can be stored in the cache folder " + cache_folder.string() + " (" + *problem
            + "): game files and art are fetched from the live server each time");
    return lines;
}

DesktopSettings settle_desktop_settings(const std::filesystem::path& data_folder, const std::filesystem::path& cache_folder,
    std::string version)
{
    return DesktopSettings{
        .origin = server_origin(),
        .cache_dir = cache_folder,
        .data_dir = data_folder,
        .version = std::move(version),
        .installed_art_dir = installed_art_folder(resource_folder()),
        .prefetch = prefetch_flag(environment_setting("CV_DESKTOP_PREFETCH")),
    };
}

AssetLookup embedded_lookup(EmbeddedAssetTable assets)
{
    // The closure copies the span, not the entries, so the table's storage must outlive the lookup
    // and the compressed view in each answer.
    return [assets](std::string_view path) -> std::optional<AssetFile> {
        auto file = resolve_asset(assets, path);
        if (!file)
            return std::nullopt;
        return AssetFile{std::move(file->bytes), std::move(file->mime_type), file->compressed};
    };
}

} // namespace cv
