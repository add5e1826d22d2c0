/*
 * Starts a server program as a child process with a changed environment and a pipe on its standard
 * output, and learns its port from the first line it prints. The constructor returns once that
 * line has arrived and been parsed, so client() can connect straight away. The destructor asks the
 * child to end and reaps it.
 */
#include "tests/fakes/serve_process.h"

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace cv::test {

namespace {

// The first line the process writes, waiting at most 20 s for it.
std::string first_line(int fd)
{
    // One read may bring part of a line, so pieces are gathered until a newline shows. A timeout,
    // end of file or error ends the loop with what has come so far.
    std::string line;
    while (line.find('\n') == std::string::npos) {
        pollfd waiting{fd, POLLIN, 0};
        if (::poll(&waiting, 1, 20'000) <= 0)
            break;
        char buffer[256];
        ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got <= 0)
            break;
        line.append(buffer, static_cast<size_t>(got));
    }
    return line.substr(0, line.find('\n'));
}

} // namespace

ServeProcess::ServeProcess(const std::string& program, const std::string& origin, const std::filesystem::path& data_dir)
{
    std::vector<std::string> environment;
    // An inherited value is left out, as the child could otherwise find two entries of the same
    // name.
    for (char** variable = environ; *variable; ++variable) {
        if (!std::string_view(*variable).starts_with("CV_DESKTOP_SERVER="))
            environment.emplace_back(*variable);
    }
    environment.push_back("CV_DESKTOP_SERVER=" + origin);
    std::vector<char*> envp;
    // These pointers reach into the strings, so the vector must be complete before this loop and
    // must outlive the spawn.
    for (auto& variable : environment)
        envp.push_back(variable.data());
    envp.push_back(nullptr);
    std::string data_dir_text = data_dir.string();
    std::vector<std::string> arguments{program, "--port", "0", "--data-dir", data_dir_text};
    std::vector<char*> argv;
    for (auto& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    int out[2];
    // Close-on-exec keeps both pipe ends out of the child; the copy that adddup2 puts on its
    // standard output stays open.
    if (::pipe2(out, O_CLOEXEC) != 0)
        throw std::runtime_error("cv-serve: no pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    int error = posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (error != 0) {
        ::close(out[0]);
        throw std::runtime_error("cv-serve: cannot start " + program + ": " + std::strerror(error));
    }
    // The parent's write end is closed by now, so a child that exits early gives end of file here
    // instead of a full wait.
    auto line = first_line(out[0]);
    ::close(out[0]);
    constexpr std::string_view prefix = "http://127.0.0.1:";
    // The destructor does not run when the constructor throws, so the child is ended and reaped
    // here.
    if (!line.starts_with(prefix)) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        throw std::runtime_error("cv-serve: unexpected first line: " + line);
    }
    port_ = std::stoi(line.substr(prefix.size()));
}

ServeProcess::~ServeProcess()
{
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
}

httplib::Client ServeProcess::client() const
{
    httplib::Client client("127.0.0.1", port_);
    client.set_read_timeout(30, 0);
    return client;
}

} // namespace cv::test
