/*
 * Puts an installer's bytes into a fresh private folder and starts the file as a separate process.
 * The file is created, written, synced, closed and read back, and it is started only when it
 * compared equal. The child gets the install folder and the process to wait for through its
 * environment. A failure while writing or starting deletes the folder again and is passed on to
 * the caller.
 */
#include "updates/installer_launch.h"

#include "base/file_descriptor.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

extern char** environ;

namespace cv {

namespace {

// Uses errno as it stands, so it must be called right after the call that failed and before
// anything that may change errno.
std::string system_error(std::string_view what, const std::filesystem::path& path)
{
    return std::string(what) + " " + path.string() + ": " + std::strerror(errno);
}

Result<void> write_all(int fd, std::string_view bytes, const std::filesystem::path& path)
{
    while (!bytes.empty()) {
        ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return fail(system_error("cannot write", path));
        // write may take fewer bytes than offered: of 100 bytes with 60 taken, the next round
        // offers the last 40.
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return {};
}

// Reads the file again, without following a link, and compares it with what was written.
Result<void> check_written(const std::filesystem::path& path, std::string_view expected)
{
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (!fd.is_open())
        return fail(system_error("cannot read back", path));
    std::string buffer(65536, '\0');
    size_t offset = 0;
    for (;;) {
        ssize_t got = ::read(fd.get(), buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return fail(system_error("cannot read back", path));
        if (got == 0)
            break;
        auto chunk = std::string_view(buffer).substr(0, static_cast<size_t>(got));
        // substr stops at the end of `expected`, so a file that is too long fails here: 12 bytes
        // read against 10 expected compare as 12 with 10. `offset` grows only by matching bytes
        // and so cannot pass the end.
        if (expected.substr(offset, chunk.size()) != chunk)
            return fail("the installer on disk differs from the verified one");
        offset += chunk.size();
    }
    // Catches a file that is too short, whose pieces all matched.
    if (offset != expected.size())
        return fail("the installer on disk differs from the verified one");
    return {};
}

// Inherited values of the two variables are left out, so the child sees each once, with the value
// of this start. The "=" in the comparison spares variables whose names merely begin the same way.
std::vector<std::string> child_environment(const InstallerStart& start)
{
    std::vector<std::string> variables;
    for (char** entry = environ; *entry; ++entry) {
        std::string_view variable = *entry;
        if (variable.starts_with("CV_INSTALL_DIR=") || variable.starts_with("CV_INSTALL_WAIT_PID="))
            continue;
        variables.emplace_back(variable);
    }
    variables.push_back("CV_INSTALL_DIR=" + start.program_folder.string());
    variables.push_back("CV_INSTALL_WAIT_PID=" + std::to_string(start.waits_for));
    return variables;
}

// The result points into `texts`, which must stay alive and unchanged while it is used. The null
// at the end marks where argv and envp stop.
std::vector<char*> pointers(std::vector<std::string>& texts)
{
    std::vector<char*> result;
    for (auto& text : texts)
        result.push_back(text.data());
    result.push_back(nullptr);
    return result;
}

Result<void> spawn(const std::filesystem::path& program, std::vector<std::string> arguments, std::vector<std::string> environment)
{
    auto argv = pointers(arguments);
    auto envp = pointers(environment);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    // The child starts with no signal blocked, whatever this thread blocks. The mask counts only
    // together with POSIX_SPAWN_SETSIGMASK.
    posix_spawnattr_setsigmask(&attributes, &none);
    // Its own session: the installer outlives this process and whatever group it ran in.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK);
    pid_t pid = 0;
    // posix_spawn returns its error number instead of setting errno, so system_error would not fit
    // here.
    int error = ::posix_spawn(&pid, program.c_str(), nullptr, &attributes, argv.data(), envp.data());
    posix_spawnattr_destroy(&attributes);
    if (error != 0)
        return fail("cannot start " + program.string() + ": " + std::strerror(error));
    return {};
}

Result<void> write_installer(const std::filesystem::path& path, std::string_view installer)
{
    {
        // O_EXCL turns a name that already exists into an error instead of writing into that file.
        // The mode lets the owner execute it.
        FileDescriptor fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0700));
        if (!fd.is_open())
            return fail(system_error("cannot create", path));
        CV_TRY(write_all(fd.get(), installer, path));
        // A write error may show only at fsync or close, so both are checked. The file must also
        // be closed before it is started: a program still open for writing can be refused as busy.
        if (::fsync(fd.get()) != 0 || !fd.close())
            return fail(system_error("cannot write", path));
    }
    return check_written(path, installer);
}

} // namespace

std::vector<std::string> installer_arguments(bool relaunch)
{
    std::vector<std::string> arguments{"/P", "/UPDATE"};
    if (relaunch)
        arguments.emplace_back("/R");
    return arguments;
}

std::string installer_folder_prefix(std::string_view product, std::string_view version)
{
    return std::string(product) + "-" + std::string(version) + "-updater-";
}

std::string installer_file_name(std::string_view product, std::string_view version)
{
    return std::string(product) + "-" + std::string(version) + "-installer.run";
}

Result<std::filesystem::path> start_installer(std::string_view installer, const InstallerStart& start)
{
    // mkdtemp makes the folder with mode 0700.
    std::string folder = (start.temporary_folder / (installer_folder_prefix(start.product, start.version) + "XXXXXX")).string();
    // mkdtemp replaces the six X in place, so `folder` holds the real name from here on.
    if (!::mkdtemp(folder.data()))
        return fail(system_error("cannot make the installer folder in", start.temporary_folder));
    std::filesystem::path path = std::filesystem::path(folder) / installer_file_name(start.product, start.version);
    // By convention the first argument is the program's own path; the installer's options follow
    // it.
    std::vector<std::string> arguments{path.string()};
    for (auto& argument : installer_arguments(start.relaunch))
        arguments.push_back(std::move(argument));
    auto started = write_installer(path, installer);
    if (started)
        started = spawn(path, std::move(arguments), child_environment(start));
    if (!started) {
        std::error_code ignored;
        // An error of the removal is dropped, so the caller learns why the start failed.
        std::filesystem::remove_all(folder, ignored);
        return std::unexpected(started.error());
    }
    return path;
}

} // namespace cv
