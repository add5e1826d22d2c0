#pragma once

#include "base/error.h"
#include "base/file_descriptor.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace cv {

// What a later start hands to the running instance.
struct HandOver {
    std::vector<std::string> arguments;
    std::string working_folder;
    std::string activation_token;
};

// One running instance per user: an flock on a lock file marks it, a Unix socket beside the
// lock file takes hand-overs from later starts.
class SingleInstance {
public:
    enum class Role { running_instance, handed_over };

    // Takes the running-instance role, or hands `hand_over` to the instance that has it
    // (waiting about 2 s for it to answer) and reports `handed_over`.
    static Result<std::unique_ptr<SingleInstance>> claim(const std::filesystem::path& folder, const HandOver& hand_over);
    ~SingleInstance();

    Role role() const { return role_; }
    // The listening socket of the running instance, to watch for readability.
    int listen_fd() const { return listen_fd_.get(); }
    // Accepts one pending hand-over, reading it within a short deadline.
    std::optional<HandOver> accept_hand_over() const;
    // Gives the role up now, as the destructor does: the socket file goes, then the lock.
    void release();

private:
    SingleInstance(Role role, FileDescriptor lock_fd, FileDescriptor listen_fd, std::filesystem::path socket_path);

    Role role_;
    FileDescriptor lock_fd_;
    FileDescriptor listen_fd_;
    std::filesystem::path socket_path_;
};

// The folder for the lock file and socket: $XDG_RUNTIME_DIR, else the data folder, each only
// when it is a folder this user can write in and short enough for a socket path; else the
// folder "cv-<uid>" in `short_root` ("/tmp"), made with mode 0700, and refused unless it is a
// folder (not a link) of this user's that nobody else can enter.
Result<std::filesystem::path> single_instance_folder(const std::optional<std::filesystem::path>& data_folder,
    const std::filesystem::path& short_root);

} // namespace cv
