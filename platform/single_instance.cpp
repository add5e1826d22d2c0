/*
 * Uses a non-blocking flock to decide which process is the running instance, and a Unix stream
 * socket to carry a later start's arguments to it. `claim` either gets the lock and then binds the
 * socket, or finds the lock taken, connects as a client and sends the encoded hand-over. The
 * running instance watches `listen_fd` and calls `accept_hand_over`, which reads up to the
 * sender's shutdown, answers and decodes. Both starts must pass `claim` the same folder, otherwise
 * each locks a file of its own.
 */
#include "platform/single_instance.h"

#include "base/version.h"
#include "platform/folders.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace cv {

namespace {

// Hand-over on the socket: NUL-terminated fields "cwd", value, "token", value, then "arg", value
// pairs; the writer then shuts its side down and the running instance answers "ok".
constexpr size_t max_hand_over_bytes = 256 * 1024;
// Longer than `read_wait_ms`, so a running instance that uses its whole read time can still answer
// before the sender stops waiting.
constexpr int reply_wait_ms = 2000;
constexpr int read_wait_ms = 500;

std::string socket_name() { return std::string(app_identifier) + ".sock"; }
std::string lock_name() { return std::string(app_identifier) + ".lock"; }

// Strictly less leaves a byte for the terminating NUL: with the 108 bytes Linux gives `sun_path`,
// a path of 107 bytes fits and one of 108 does not.
bool fits_socket(const std::filesystem::path& folder)
{
    return (folder / socket_name()).native().size() < sizeof(sockaddr_un{}.sun_path);
}

// The copy is as long as the path and has no bound of its own, so the path must be shorter than
// `sun_path`. The zeroed struct supplies the NUL after it.
sockaddr_un socket_address(const std::filesystem::path& path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.native().size());
    return address;
}

void append_field(std::string& message, std::string_view field)
{
    message.append(field);
    message.push_back('\0');
}

std::string encode(const HandOver& hand_over)
{
    std::string message;
    append_field(message, "cwd");
    append_field(message, hand_over.working_folder);
    append_field(message, "token");
    append_field(message, hand_over.activation_token);
    for (const auto& argument : hand_over.arguments) {
        append_field(message, "arg");
        append_field(message, argument);
    }
    return message;
}

// A last field without its NUL is dropped, and so is a name left without a value: "cwd", "/a",
// "arg" followed by a cut-off "x" gives the folder "/a" and no argument. Pairs with an unknown
// name are skipped.
HandOver decode(std::string_view message)
{
    std::vector<std::string_view> fields;
    while (!message.empty()) {
        size_t end = message.find('\0');
        if (end == std::string_view::npos)
            break;
        fields.push_back(message.substr(0, end));
        message.remove_prefix(end + 1);
    }
    HandOver hand_over;
    // Steps by pairs, so an argument whose text is "cwd" or "token" is still read as a value.
    // Arguments keep their order.
    for (size_t i = 0; i + 1 < fields.size(); i += 2) {
        if (fields[i] == "cwd")
            hand_over.working_folder = fields[i + 1];
        else if (fields[i] == "token")
            hand_over.activation_token = fields[i + 1];
        else if (fields[i] == "arg")
            hand_over.arguments.emplace_back(fields[i + 1]);
    }
    return hand_over;
}

// True also when the peer has hung up or the socket has an error, since poll reports those too;
// the following recv then tells them apart from data.
bool wait_for(int fd, short events, std::chrono::steady_clock::time_point deadline)
{
    for (;;) {
        // Worked out again on each round, so a signal that interrupts poll does not extend the
        // wait.
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0)
            return false;
        pollfd entry{fd, events, 0};
        int ready = ::poll(&entry, 1, static_cast<int>(left));
        if (ready > 0)
            return true;
        if (ready < 0 && errno != EINTR)
            return false;
    }
}

// Sends the hand-over and waits for the answer; every failure is silent, the caller exits 0 anyway.
void send_hand_over(const std::filesystem::path& socket_path, const HandOver& hand_over)
{
    FileDescriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    int fd = socket.get();
    if (!socket.is_open())
        return;
    auto address = socket_address(socket_path);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        std::string message = encode(hand_over);
        std::string_view rest = message;
        while (!rest.empty()) {
            // Without MSG_NOSIGNAL, a running instance that closes early would end this process
            // with SIGPIPE. A send may take just part of the message, hence the loop.
            ssize_t sent = ::send(fd, rest.data(), rest.size(), MSG_NOSIGNAL);
            if (sent <= 0)
                break;
            rest.remove_prefix(static_cast<size_t>(sent));
        }
        ::shutdown(fd, SHUT_WR);
        // The wait starts after the message is out. The bytes of the reply are not looked at.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(reply_wait_ms);
        char reply[8];
        if (wait_for(fd, POLLIN, deadline))
            (void)::recv(fd, reply, sizeof reply, 0);
    }
}

// Making files in a folder takes search permission as well as write permission, hence X_OK.
bool is_writable_folder(const std::filesystem::path& folder)
{
    struct stat info {};
    return ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && ::access(folder.c_str(), W_OK | X_OK) == 0;
}

Result<std::filesystem::path> private_short_folder(const std::filesystem::path& root)
{
    std::filesystem::path folder = root / ("cv-" + std::to_string(::getuid()));
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return fail("cannot create " + folder.string() + ": " + std::strerror(errno));
    // Another user may have made the name first, as a folder or a link: only a folder of
    // this user's that nobody else can enter will do.
    struct stat info {};
    // lstat does not follow a link, so a link fails the folder test. The mask 077 covers all group
    // and other bits: mode 0750 leaves 050 and is refused, 0700 leaves 0.
    if (::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid() || (info.st_mode & 077) != 0)
        return fail(folder.string() + " is not a private folder of this user");
    return folder;
}

} // namespace

Result<std::filesystem::path> single_instance_folder(const std::optional<std::filesystem::path>& data_folder,
    const std::filesystem::path& short_root)
{
    if (auto runtime = runtime_folder(); runtime && is_writable_folder(*runtime) && fits_socket(*runtime))
        return *runtime;
    if (data_folder) {
        std::error_code error;
        // A failure here is not reported; the choice falls through to the short folder.
        std::filesystem::create_directories(*data_folder, error);
        if (!error && is_writable_folder(*data_folder) && fits_socket(*data_folder))
            return *data_folder;
    }
    return private_short_folder(short_root);
}

SingleInstance::SingleInstance(Role role, FileDescriptor lock_fd, FileDescriptor listen_fd, std::filesystem::path socket_path)
    : role_(role)
    , lock_fd_(std::move(lock_fd))
    , listen_fd_(std::move(listen_fd))
    , socket_path_(std::move(socket_path))
{
}

SingleInstance::~SingleInstance()
{
    release();
}

// A `handed_over` object has no listening socket, so it leaves the running instance's socket file
// alone.
void SingleInstance::release()
{
    // The socket file goes while the lock is still held: a start that takes the lock next
    // makes a socket file of its own there.
    if (listen_fd_.is_open()) {
        ::unlink(socket_path_.c_str());
        listen_fd_.close();
    }
    // Closing gives up the flock. The lock file stays on disk, where its mere existence means
    // nothing.
    lock_fd_.close();
}

Result<std::unique_ptr<SingleInstance>> SingleInstance::claim(const std::filesystem::path& folder, const HandOver& hand_over)
{
    auto lock_path = folder / lock_name();
    auto socket_path = folder / socket_name();
    // With O_CLOEXEC, programs started later do not inherit the descriptor; an inherited copy
    // would keep the lock held after this process ends.
    FileDescriptor lock_fd(::open(lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
    if (!lock_fd.is_open())
        return fail("cannot open " + lock_path.string() + ": " + std::strerror(errno));
    if (::flock(lock_fd.get(), LOCK_EX | LOCK_NB) != 0) {
        // Saved first, because closing the descriptor may change errno.
        int error = errno;
        lock_fd.close();
        if (error != EWOULDBLOCK)
            return fail("cannot lock " + lock_path.string() + ": " + std::strerror(error));
        send_hand_over(socket_path, hand_over);
        // Reported even when the hand-over did not get through, as `send_hand_over` returns no
        // result.
        return std::unique_ptr<SingleInstance>(new SingleInstance(Role::handed_over, {}, {}, socket_path));
    }

    // The lock is ours, so a socket file left here belongs to an instance that has ended.
    ::unlink(socket_path.c_str());
    // Non-blocking, so `accept_hand_over` returns at once when a connection has vanished between
    // the wake-up and the accept.
    FileDescriptor listen_fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    auto address = socket_address(socket_path);
    if (!listen_fd.is_open() || ::bind(listen_fd.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
        || ::listen(listen_fd.get(), 8) != 0)
        return fail("cannot listen on " + socket_path.string() + ": " + std::strerror(errno));
    return std::unique_ptr<SingleInstance>(
        new SingleInstance(Role::running_instance, std::move(lock_fd), std::move(listen_fd), socket_path));
}

std::optional<HandOver> SingleInstance::accept_hand_over() const
{
    FileDescriptor connection(::accept4(listen_fd_.get(), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK));
    int fd = connection.get();
    if (!connection.is_open())
        return std::nullopt;
    std::string message;
    // One deadline for the whole message, so a sender that trickles bytes cannot hold the caller
    // longer.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(read_wait_ms);
    char buffer[4096];
    // The size is checked before each read, so a message can pass the limit by at most 4095 bytes.
    while (message.size() < max_hand_over_bytes && wait_for(fd, POLLIN, deadline)) {
        ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
        // Zero is the normal end: the sender has shut its side down.
        if (got <= 0)
            break;
        message.append(buffer, static_cast<size_t>(got));
    }
    (void)::send(fd, "ok\n", 3, MSG_NOSIGNAL);
    return decode(message);
}

} // namespace cv
