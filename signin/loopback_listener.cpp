/*
 * Receives the browser's return on a loopback socket, using one thread and one poll loop. Each
 * round drops expired connections, polls the rest together with the listening socket, reads what
 * has arrived, answers the complete request lines and then accepts newcomers. A connection lives
 * in the loop's vector until it is answered, fails or runs out of time. The loop ends on the
 * callback, on the deadline or on a socket error, and closes the listening socket in each case.
 */
#include "signin/loopback_listener.h"

#include "base/utf8.h"
#include "signin/sign_in_callback.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <optional>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace cv {

namespace {

using std::chrono::steady_clock;

// Connections read at once; more wait in the listen queue.
constexpr size_t max_connections = 16;
// How long a finished reply may take to leave.
constexpr int send_wait_ms = 2000;

struct Connection {
    FileDescriptor socket;
    std::string received;
    steady_clock::time_point until;
};

// `line` means a whole request line is in `received`; `dropped` means the connection is to be
// closed without a reply.
enum class ReadState { waiting, line, dropped };

// Reads what has arrived; the line is complete once a line feed is in.
ReadState read_more(Connection& connection)
{
    while (true) {
        char buffer[4096];
        // Never zero, because a connection that reaches the limit without a line feed is dropped
        // below. With 8000 bytes held, at most 192 more are read. A zero-sized read would look
        // like the peer closing.
        size_t room = std::min(sizeof buffer, loopback_line_limit - connection.received.size());
        ssize_t got = ::recv(connection.socket.get(), buffer, room, MSG_DONTWAIT);
        if (got < 0)
            return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR ? ReadState::waiting : ReadState::dropped;
        if (got == 0)
            return ReadState::dropped;
        // Earlier bytes are known to hold no line feed, so only the new ones are searched.
        size_t searched = connection.received.size();
        connection.received.append(buffer, static_cast<size_t>(got));
        if (connection.received.find('\n', searched) != std::string::npos)
            return ReadState::line;
        // Checked after the search, so a line whose line feed is byte 8192 still counts.
        if (connection.received.size() >= loopback_line_limit)
            return ReadState::dropped;
    }
}

void send_all(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error instead of a SIGPIPE,
        // which would by default end the process.
        ssize_t sent = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent > 0) {
            bytes.remove_prefix(static_cast<size_t>(sent));
            continue;
        }
        if (sent < 0 && errno == EINTR)
            continue;
        pollfd writable{fd, POLLOUT, 0};
        // Only a full send buffer is worth waiting for, up to 2000 ms each time. After a time-out
        // or any other error the rest of the reply is given up silently.
        if (sent == 0 || (errno != EAGAIN && errno != EWOULDBLOCK) || ::poll(&writable, 1, send_wait_ms) <= 0)
            return;
    }
}

// Answers and ends the connection. The rest of the request is read away first, since closing
// a socket with unread input resets the connection and the browser may then drop the page.
void reply_and_close(Connection& connection, std::string_view status, std::string_view body)
{
    int fd = connection.socket.get();
    char sink[4096];
    // Bounded at 16 reads of 4096 bytes, 64 KiB in all, so a client that keeps sending cannot hold
    // the loop here.
    for (int reads = 0; reads < 16 && ::recv(fd, sink, sizeof sink, MSG_DONTWAIT) > 0; ++reads) {
    }
    send_all(fd, loopback_reply_bytes(status, body));
    ::shutdown(fd, SHUT_WR);
}

// Failures of accept that concern only the connection being accepted, or none waiting.
bool passing_accept_failure(int error)
{
    // EWOULDBLOCK has no label of its own: on Linux it equals EAGAIN, and a duplicate case would
    // not compile. The caller tests it separately.
    switch (error) {
    case EAGAIN:
    case ECONNABORTED:
    case EPROTO:
    case ENETDOWN:
    case ENOPROTOOPT:
    case EHOSTDOWN:
    case ENONET:
    case EHOSTUNREACH:
    case ENETUNREACH:
        return true;
    default:
        return false;
    }
}

int poll_timeout_ms(steady_clock::time_point now, steady_clock::time_point wake)
{
    // Rounded up so that 0.4 ms left becomes 1 ms, not a zero time-out that would spin. The cap of
    // 1000 ms only makes the loop look again sooner and keeps the value within an int.
    auto wait = std::chrono::ceil<std::chrono::milliseconds>(wake - now).count();
    return static_cast<int>(std::clamp<long long>(wait, 1, 1000));
}

} // namespace

std::string loopback_reply_bytes(std::string_view status, std::string_view body)
{
    std::string reply = "HTTP/1.1 ";
    reply.append(status);
    reply.append("\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: ");
    // The length counts bytes, not characters; an empty body gives 0.
    reply.append(std::to_string(body.size()));
    reply.append("\r\nCache-Control: no-store\r\nReferrer-Policy: no-referrer\r\nConnection: close\r\n\r\n");
    reply.append(body);
    return reply;
}

Result<LoopbackListener> LoopbackListener::open()
{
    FileDescriptor socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    int fd = socket.get();
    if (!socket.is_open())
        return fail(std::string("Could not listen for the sign-in: ") + std::strerror(errno));
    // The port stays zero, which lets the system pick a free one; getsockname reads back which it
    // was.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, SOMAXCONN) != 0)
        return fail(std::string("Could not listen for the sign-in: ") + std::strerror(errno));
    socklen_t length = sizeof address;
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return fail(std::strerror(errno));
    // Needed because the accept loop runs until nothing is waiting, and a blocking socket would
    // hang on that last call.
    int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) != 0)
        return fail(std::strerror(errno));
    return LoopbackListener(std::move(socket), ntohs(address.sin_port));
}

Result<std::string> LoopbackListener::wait_for_callback(steady_clock::time_point deadline, std::chrono::milliseconds per_connection)
{
    std::vector<Connection> connections;
    std::vector<pollfd> polled;
    while (true) {
        auto now = steady_clock::now();
        if (now >= deadline) {
            fd_.close();
            return fail("Sign-in timed out. Try again.");
        }
        std::erase_if(connections, [&](const Connection& connection) { return connection.until <= now; });

        auto wake = deadline;
        polled.clear();
        // Entry i of `polled` belongs to connection i, and the listening socket, if present, comes
        // last. The code after the poll relies on this order.
        for (const auto& connection : connections) {
            polled.push_back({connection.socket.get(), POLLIN, 0});
            wake = std::min(wake, connection.until);
        }
        // When all 16 places are taken the listening socket is not polled; otherwise a waiting
        // newcomer would wake every poll at once.
        bool accepting = connections.size() < max_connections;
        if (accepting)
            polled.push_back({fd_.get(), POLLIN, 0});
        // An interrupted poll goes on as if nothing were ready, since every `revents` was set to
        // zero when its entry was added.
        if (::poll(polled.data(), polled.size(), poll_timeout_ms(now, wake)) < 0 && errno != EINTR) {
            fd_.close();
            return fail(std::strerror(errno));
        }

        std::vector<Connection> still_reading;
        for (size_t i = 0; i < connections.size(); ++i) {
            auto& connection = connections[i];
            // Any event leads to a read, including a hang-up or error, so that recv reports what
            // happened.
            ReadState state = polled[i].revents == 0 ? ReadState::waiting : read_more(connection);
            if (state == ReadState::waiting) {
                still_reading.push_back(std::move(connection));
                continue;
            }
            if (state == ReadState::dropped)
                continue;
            std::string_view line(connection.received.data(), connection.received.find('\n') + 1);
            if (!is_valid_utf8(line))
                continue;
            if (auto query = captured_query(line)) {
                // Copied because the query is a view into this connection's buffer, while the
                // result has to outlive it.
                std::string callback(*query);
                reply_and_close(connection, "200 OK", callback_page(callback));
                fd_.close();
                return callback;
            }
            reply_and_close(connection, "404 Not Found", "");
        }
        // Connections that were answered or dropped were not moved across, so they end here with
        // the old vector.
        connections = std::move(still_reading);

        if (!accepting || polled.back().revents == 0)
            continue;
        while (connections.size() < max_connections) {
            int accepted = ::accept4(fd_.get(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (accepted < 0) {
                if (errno == EINTR)
                    continue;
                if (errno == EWOULDBLOCK || passing_accept_failure(errno))
                    break;
                fd_.close();
                return fail(std::strerror(errno));
            }
            connections.push_back(Connection{FileDescriptor(accepted), {}, steady_clock::now() + per_connection});
        }
    }
}

} // namespace cv
