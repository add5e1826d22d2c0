/*
 * Works out the program's folders from environment variables and /proc, afresh at each call; the
 * paths are only put together, not created or checked for existence.
 */
#include "platform/folders.h"

#include "base/version.h"

#include <cstdlib>
#include <system_error>

namespace cv {

namespace {

std::optional<std::filesystem::path> absolute_variable(const char* name)
{
    const char* value = std::getenv(name);
    // An empty value fails here too, as its first character is the terminating zero.
    if (!value || value[0] != '/')
        return std::nullopt;
    return std::filesystem::path(value);
}

} // namespace

Result<std::filesystem::path> user_data_home()
{
    if (auto data_home = absolute_variable("XDG_DATA_HOME"))
        return *data_home;
    if (auto home = absolute_variable("HOME"))
        return *home / ".local" / "share";
    return fail("neither XDG_DATA_HOME nor HOME is an absolute path");
}

Result<std::filesystem::path> local_data_folder()
{
    auto data_home = user_data_home();
    if (!data_home)
        return fail("the local application-data folder cannot be found: " + data_home.error().message);
    return *data_home / app_identifier;
}

std::filesystem::path local_cache_folder(const std::filesystem::path& data_folder)
{
    // With XDG_CACHE_HOME=cache and HOME=/home/u, the relative value is passed over and the result
    // lies under /home/u/.cache.
    if (auto cache_home = absolute_variable("XDG_CACHE_HOME"))
        return *cache_home / app_identifier;
    if (auto home = absolute_variable("HOME"))
        return *home / ".cache" / app_identifier;
    return data_folder / "cache";
}

std::filesystem::path temporary_folder()
{
    return absolute_variable("TMPDIR").value_or("/tmp");
}

std::optional<std::filesystem::path> resource_folder()
{
    std::error_code error;
    // The link names the running binary whatever the working directory or argv[0]; with the error
    // argument, a failed read gives nullopt below instead of throwing.
    auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || !executable.has_parent_path())
        return std::nullopt;
    return executable.parent_path();
}

std::optional<std::filesystem::path> runtime_folder()
{
    // There is no fallback: callers must handle nullopt.
    return absolute_variable("XDG_RUNTIME_DIR");
}

} // namespace cv
