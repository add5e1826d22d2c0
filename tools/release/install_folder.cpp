/*
 * Unpacks a payload into a temporary folder next to the target and puts that folder in place with
 * a single rename. unpack_beside has to succeed before take_place, which works on the folder it
 * answers; the target itself is not touched until then. After an exchange that same path holds the
 * old install, and the caller has to remove it. wait_for_end lets an updater hold off until the
 * running program is gone, by polling /proc.
 */
#include "tools/release/install_folder.h"

#include "base/file_descriptor.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <optional>
#include <sstream>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace cv {

namespace {

std::string system_error(std::string_view what, const std::filesystem::path& path)
{
    return std::string(what) + " " + path.string() + ": " + std::strerror(errno);
}

Result<void> write_file(const std::filesystem::path& path, const PayloadEntry& entry)
{
    // O_EXCL refuses a path that exists already, so two file entries with one path fail the
    // unpacking. The file stays private at 0600 until its bytes are complete.
    FileDescriptor fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!fd.is_open())
        return fail(system_error("cannot create", path));
    std::string_view rest = entry.bytes;
    while (!rest.empty()) {
        ssize_t written = ::write(fd.get(), rest.data(), rest.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return fail(system_error("cannot write", path));
        // write may take only a part: after 4096 of 10000 bytes the loop goes on with the last
        // 5904.
        rest.remove_prefix(static_cast<size_t>(written));
    }
    // fchmod sets the entry's mode exactly, which open would cut down by the umask; fsync and
    // close can report late write errors.
    if (::fchmod(fd.get(), entry.mode) != 0 || ::fsync(fd.get()) != 0 || !fd.close())
        return fail(system_error("cannot finish", path));
    return {};
}

Result<void> make_folder(const std::filesystem::path& path, uint32_t mode)
{
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
        return fail(system_error("cannot make", path));
    struct stat attributes;
    // An existing name gets past mkdir through EEXIST, so lstat must show a real folder and not a
    // file or a link.
    if (::lstat(path.c_str(), &attributes) != 0 || !S_ISDIR(attributes.st_mode))
        return fail("not a folder: " + path.string());
    // The owner's bits are always set so that entries inside can still be created: 0555 becomes
    // 0755.
    if (::chmod(path.c_str(), mode | 0700) != 0)
        return fail(system_error("cannot set the mode of", path));
    return {};
}

Result<void> unpack(const Payload& payload, const std::filesystem::path& folder)
{
    for (const auto& entry : payload.entries) {
        auto path = folder / entry.path;
        // Parents are made as folders of their own; nothing in the fresh folder is a link.
        for (auto parent = std::filesystem::path(entry.path).parent_path(); !parent.empty(); parent = parent.parent_path())
            CV_TRY(make_folder(folder / parent, 0755));
        if (entry.kind == PayloadEntry::Kind::folder)
            CV_TRY(make_folder(path, entry.mode));
        else
            CV_TRY(write_file(path, entry));
    }
    return {};
}

bool is_empty_folder(const std::filesystem::path& path)
{
    std::error_code error;
    return std::filesystem::is_directory(std::filesystem::symlink_status(path, error)) && std::filesystem::is_empty(path, error) && !error;
}

// "S" and the start time of a process from /proc/<pid>/stat, or nothing when it is gone.
std::optional<std::pair<char, std::string>> process_state(int pid)
{
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    if (!file)
        return std::nullopt;
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The name in parentheses may hold anything; the fields after its last ")" do not.
    auto close = text.rfind(')');
    if (close == std::string::npos)
        return std::nullopt;
    // The text now starts behind the name, so the first field read is number 3.
    std::istringstream fields(text.substr(close + 1));
    std::string field;
    char state = '?';
    std::string start_time;
    // Field 3 is the state, field 22 the start time.
    for (int number = 3; number <= 22 && fields >> field; ++number) {
        if (number == 3)
            state = field.empty() ? '?' : field[0];
        if (number == 22)
            start_time = field;
    }
    if (start_time.empty())
        return std::nullopt;
    return std::pair{state, start_time};
}

} // namespace

bool is_install_folder(const std::filesystem::path& folder)
{
    std::error_code error;
    auto marker = std::filesystem::symlink_status(folder / uninstall_marker, error);
    // symlink_status keeps links from counting, both for the folder and for its marker; the
    // marker's content is not looked at.
    return std::filesystem::is_directory(std::filesystem::symlink_status(folder, error)) && std::filesystem::is_regular_file(marker);
}

Result<std::filesystem::path> unpack_beside(const Payload& payload, const std::filesystem::path& target)
{
    std::error_code error;
    std::filesystem::create_directories(target.parent_path(), error);
    if (error)
        return fail("cannot make " + target.parent_path().string() + ": " + error.message());
    // The new folder shares the target's parent because rename cannot cross file systems. For
    // /opt/game the name is like /opt/.game-new-a1B2c3; mkdtemp fills in the X's in place.
    std::string name = (target.parent_path() / ("." + target.filename().string() + "-new-XXXXXX")).string();
    if (!::mkdtemp(name.data()))
        return fail(system_error("cannot make a folder beside", target));
    std::filesystem::path folder = name;
    auto unpacked = unpack(payload, folder);
    // mkdtemp makes the folder 0700; it is opened to others only once everything is inside.
    if (unpacked && ::chmod(folder.c_str(), 0755) != 0)
        unpacked = fail(system_error("cannot set the mode of", folder));
    if (!unpacked) {
        std::filesystem::remove_all(folder, error);
        return std::unexpected(unpacked.error());
    }
    return folder;
}

Result<void> take_place(const std::filesystem::path& unpacked, const std::filesystem::path& target)
{
    std::error_code error;
    // rename() replaces an empty folder as it replaces nothing.
    if (!std::filesystem::exists(std::filesystem::symlink_status(target, error)) || is_empty_folder(target)) {
        if (::rename(unpacked.c_str(), target.c_str()) != 0)
            return fail(system_error("cannot move the new version to", target));
        return {};
    }
    if (!is_install_folder(target))
        return fail(target.string() + " is not an install of this program (it has no " + std::string(uninstall_marker) + " file)");
    // An exchange needs both names to exist and leaves no moment without an install at the target.
    if (::renameat2(AT_FDCWD, unpacked.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) != 0)
        return fail(system_error("cannot put the new version in place of", target));
    return {};
}

bool wait_for_end(int pid, std::chrono::steady_clock::time_point deadline)
{
    auto first = process_state(pid);
    for (;;) {
        auto now = process_state(pid);
        // A start time other than the first means the number now belongs to a new process. A
        // zombie has ended and only awaits its parent.
        if (!first || !now || now->first == 'Z' || now->first == 'X' || now->second != first->second)
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

} // namespace cv
