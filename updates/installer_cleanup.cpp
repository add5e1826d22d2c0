/*
 * Finds and deletes the folders that earlier installer runs left in the temporary folder. The
 * search narrows by name, then by type and owner, then by age, and lists a candidate's content
 * last. Removal runs the same search with the fixed minimum age. A failed listing or lstat counts
 * against removal.
 */
#include "updates/installer_cleanup.h"

#include <dirent.h>
#include <memory>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace cv {

namespace {

// Names are compared as bytes: the prefix and the markers are ASCII, so replacing bytes
// that are not UTF-8 first would change no answer.
bool is_installer_file_name(std::string_view name, std::string_view prefix)
{
    constexpr std::string_view ending = "-installer.run";
    return name.starts_with(prefix) && name.size() >= ending.size() && name.ends_with(ending);
}

// unique_ptr does not call its deleter for null, so a failed opendir never reaches closedir.
struct CloseDirectory {
    void operator()(DIR* directory) const { ::closedir(directory); }
};
using Directory = std::unique_ptr<DIR, CloseDirectory>;

Directory open_directory(const std::filesystem::path& path)
{
    return Directory(::opendir(path.c_str()));
}

// Entry names without "." and "..", or nothing when the folder cannot be listed.
std::optional<std::vector<std::string>> entry_names(const std::filesystem::path& folder)
{
    auto directory = open_directory(folder);
    if (!directory)
        return std::nullopt;
    std::vector<std::string> names;
    while (dirent* entry = ::readdir(directory.get())) {
        // The entry belongs to the directory stream and the next readdir may overwrite it, so the
        // name is copied into the list.
        std::string_view name = entry->d_name;
        if (name != "." && name != "..")
            names.emplace_back(name);
    }
    return names;
}

// One subfolder, link or other name rejects the whole folder. An empty folder passes, since no
// entry speaks against it.
bool holds_only_installers(const std::filesystem::path& folder, std::string_view prefix)
{
    auto names = entry_names(folder);
    if (!names)
        return false;
    for (const auto& name : *names) {
        struct stat attributes;
        if (::lstat((folder / name).c_str(), &attributes) != 0 || !S_ISREG(attributes.st_mode) || !is_installer_file_name(name, prefix))
            return false;
    }
    return true;
}

bool old_enough(const struct stat& attributes, std::chrono::system_clock::time_point now, std::chrono::seconds min_age)
{
    auto written = std::chrono::system_clock::time_point(
        std::chrono::duration_cast<std::chrono::system_clock::duration>(
            std::chrono::seconds(attributes.st_mtim.tv_sec) + std::chrono::nanoseconds(attributes.st_mtim.tv_nsec)));
    // The first test keeps out times after `now`. With a minimum of 1800 seconds, a folder written
    // 1800 seconds ago passes and one written 1799 seconds ago does not.
    return written <= now && now - written >= min_age;
}

} // namespace

std::vector<std::filesystem::path> find_old_installer_folders(const std::filesystem::path& temporary_folder,
    std::string_view product, std::chrono::system_clock::time_point now, std::chrono::seconds min_age)
{
    std::string prefix = std::string(product) + "-";
    std::vector<std::filesystem::path> found;
    for (const auto& name : entry_names(temporary_folder).value_or(std::vector<std::string>{})) {
        if (!name.starts_with(prefix) || name.find("-updater-") == std::string::npos)
            continue;
        auto candidate = temporary_folder / name;
        struct stat attributes;
        // lstat judges a link itself and not its target, so a link to a folder is no candidate.
        if (::lstat(candidate.c_str(), &attributes) != 0 || !S_ISDIR(attributes.st_mode) || attributes.st_uid != ::geteuid())
            continue;
        if (old_enough(attributes, now, min_age) && holds_only_installers(candidate, prefix))
            found.push_back(std::move(candidate));
    }
    return found;
}

size_t remove_old_installers(const std::filesystem::path& temporary_folder, std::string_view product,
    std::chrono::system_clock::time_point now)
{
    size_t removed = 0;
    for (const auto& folder : find_old_installer_folders(temporary_folder, product, now, installer_folder_min_age)) {
        std::error_code error;
        std::filesystem::remove_all(folder, error);
        // Adds 1 when the removal reported no error and 0 otherwise; a failure does not stop the
        // loop.
        removed += !error;
    }
    return removed;
}

} // namespace cv
