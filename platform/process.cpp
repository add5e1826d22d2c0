/*
 * Spawns a child with posix_spawnp and hands its pid to a detached thread that collects the exit
 * status with waitpid, so the caller neither waits for the child nor learns how it ended.
 */
#include "platform/process.h"

#include <cstring>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace cv {

Result<void> start_detached(const std::vector<std::string>& arguments)
{
    if (arguments.empty())
        return fail("no program to start");
    std::vector<char*> argv;
    for (const auto& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    // posix_spawnp finds the end of the argument vector by this null entry.
    argv.push_back(nullptr);
    pid_t pid = 0;
    int error = ::posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
    if (error != 0)
        return fail(std::strerror(error));
    try {
        std::thread([pid] {
            int status = 0;
            while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
        }).detach();
    } catch (const std::system_error&) {
        // Without a reaper the child stays a zombie until the program ends; it still runs.
    }
    return {};
}

} // namespace cv
