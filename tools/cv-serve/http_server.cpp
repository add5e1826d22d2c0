/*
 * Serves HTTP/1.1 over loopback sockets, handing each parsed request to one handler and writing
 * back what it returns. The accept loop starts a detached thread per connection, and that thread
 * reads a head, works out the body's framing, reads the body, calls the handler and sends the
 * answer, then starts again if the connection is kept alive. The reading steps share one buffer
 * per connection, and each removes just the bytes it has used, so what is left over begins the
 * next step or the next request. A request that cannot be read gets a bare status and ends the
 * connection, because the start of a following request would be unknown.
 */
#include "tools/cv-serve/http_server.h"

#include "base/http_text.h"

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <memory>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace cv {

namespace {

using Clock = std::chrono::steady_clock;

// How long a client may take to read any more of an answer.
constexpr auto write_stall_limit = std::chrono::seconds(30);
// Bounds how much may pile up in the buffer while a chunk size or trailer line still has no line
// end.
constexpr size_t chunk_line_limit = 4096;
// Bodies up to and including this size are copied behind the head and sent with it; larger ones
// are sent from where they lie.
constexpr size_t small_body = 64 * 1024;

// A status missing from the table gives an empty phrase, so 418 goes out as "HTTP/1.1 418 " with
// the space kept, which is still a valid status line.
std::string_view reason_phrase(uint16_t status)
{
    switch (status) {
    case 100: return "Continue";
    case 200: return "OK";
    case 202: return "Accepted";
    case 204: return "No Content";
    case 206: return "Partial Content";
    case 302: return "Found";
    case 304: return "Not Modified";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 408: return "Request Timeout";
    case 413: return "Content Too Large";
    case 416: return "Range Not Satisfiable";
    case 431: return "Request Header Fields Too Large";
    case 500: return "Internal Server Error";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    case 505: return "HTTP Version Not Supported";
    default: return "";
    }
}

// Decides both whether Content-Length is written and whether body bytes are sent. The two must
// agree, or the client would wait for bytes that do not come or read stray ones as the next
// answer.
bool has_no_body(uint16_t status)
{
    return status < 200 || status == 204 || status == 304;
}

// Rounds down, so less than a millisecond left gives 0, which the callers take as expired. The
// upper bound keeps the value within poll's int; a later deadline just takes several waits.
int milliseconds_until(Clock::time_point deadline)
{
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return static_cast<int>(std::clamp<long long>(left, 0, 60'000));
}

// Owns the socket and the bytes received but not yet used. The buffer must live as long as the
// connection, since one read may bring the end of one request together with the start of the next.
class Connection {
public:
    explicit Connection(FileDescriptor fd) : fd_(std::move(fd)) {}

    enum class Fill { More, Closed, TimedOut };

    // Reads what has come in, waiting until the deadline for something.
    Fill fill(Clock::time_point deadline)
    {
        for (;;) {
            int wait = milliseconds_until(deadline);
            // Tested before polling, so a client that trickles bytes cannot stretch the time: the
            // caller passes the same deadline to every fill of a request.
            if (wait == 0)
                return Fill::TimedOut;
            pollfd entry{fd_.get(), POLLIN, 0};
            int ready = ::poll(&entry, 1, wait);
            if (ready < 0 && errno == EINTR)
                continue;
            if (ready < 0)
                return Fill::Closed;
            // The wait may have been cut to 60 seconds, so a quiet poll goes round again and lets
            // the deadline test decide.
            if (ready == 0)
                continue;
            char piece[65536];
            ssize_t got = ::recv(fd_.get(), piece, sizeof piece, 0);
            if (got < 0 && (errno == EINTR || errno == EAGAIN))
                continue;
            // Zero is the peer's orderly end of sending; other receive errors are treated alike,
            // as nothing more can be read.
            if (got <= 0)
                return Fill::Closed;
            buffer.append(piece, static_cast<size_t>(got));
            return Fill::More;
        }
    }

    // The time limit is on standing still, not on the whole transfer: each accepted piece renews
    // the deadline, so a large body may take minutes as long as some of it moves every 30 seconds.
    // False means the connection is of no more use, and part of the data may already be out.
    bool send_all(std::string_view data)
    {
        auto deadline = Clock::now() + write_stall_limit;
        while (!data.empty()) {
            // The socket itself is blocking, so MSG_DONTWAIT is what leaves the waiting to the
            // poll below, where it is timed. MSG_NOSIGNAL turns a write to a closed peer into an
            // error instead of a SIGPIPE that would end the process.
            ssize_t sent = ::send(fd_.get(), data.data(), data.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
            if (sent > 0) {
                data.remove_prefix(static_cast<size_t>(sent));
                deadline = Clock::now() + write_stall_limit;
                continue;
            }
            if (sent < 0 && errno == EINTR)
                continue;
            if (sent < 0 && errno != EAGAIN)
                return false;
            int wait = milliseconds_until(deadline);
            pollfd entry{fd_.get(), POLLOUT, 0};
            if (wait == 0 || ::poll(&entry, 1, wait) < 0)
                return false;
        }
        return true;
    }

    // An answer of the server's own to a request it could not read; the connection ends.
    void refuse(uint16_t status)
    {
        std::string text = "HTTP/1.1 " + std::to_string(status) + " " + std::string(reason_phrase(status)) +
            "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
        (void)send_all(text);
    }

    std::string buffer;

private:
    FileDescriptor fd_;
};

// Where the head in the buffer ends: the position after the empty line, or nothing yet.
std::optional<std::pair<size_t, size_t>> head_end(std::string_view buffer)
{
    for (size_t line_start = 0;;) {
        auto end = buffer.find('\n', line_start);
        if (end == std::string_view::npos)
            return std::nullopt;
        auto line = buffer.substr(line_start, end - line_start);
        // The first position is the length of the head, the second where the body starts. For "GET
        // / HTTP/1.1\r\nHost: a\r\n\r\n" the lines start at 0, 16 and 25, and the result is {25,
        // 27}.
        if (line.empty() || line == "\r")
            return std::pair{line_start, end + 1};
        line_start = end + 1;
    }
}

// serve_connection turns these into answers: Refused is 400, TimedOut 408, TooLarge 413, and
// Closed ends without one.
enum class BodyRead { Done, Refused, TimedOut, TooLarge, Closed };

// Takes exactly `length` bytes off the front of the buffer. The limit is checked first, so an
// oversized body is turned down before any waiting for it, and bytes past the length stay for
// whatever reads next.
BodyRead read_length(Connection& connection, uint64_t length, Clock::time_point deadline, std::string& body)
{
    if (length > HttpServer::body_limit)
        return BodyRead::TooLarge;
    while (connection.buffer.size() < length) {
        auto filled = connection.fill(deadline);
        if (filled == Connection::Fill::TimedOut)
            return BodyRead::TimedOut;
        if (filled == Connection::Fill::Closed)
            return BodyRead::Closed;
    }
    body = connection.buffer.substr(0, length);
    connection.buffer.erase(0, length);
    return BodyRead::Done;
}

// A line of the chunked coding without its line end, once it has come in whole.
BodyRead read_line(Connection& connection, Clock::time_point deadline, std::string& line)
{
    for (;;) {
        auto end = connection.buffer.find('\n');
        if (end != std::string::npos) {
            line = connection.buffer.substr(0, end);
            if (line.ends_with('\r'))
                line.pop_back();
            connection.buffer.erase(0, end + 1);
            return BodyRead::Done;
        }
        if (connection.buffer.size() > chunk_line_limit)
            return BodyRead::Refused;
        auto filled = connection.fill(deadline);
        if (filled == Connection::Fill::TimedOut)
            return BodyRead::TimedOut;
        if (filled == Connection::Fill::Closed)
            return BodyRead::Closed;
    }
}

// Anything from the ';' on is a chunk extension and is ignored: "1a;x=y" gives 1 * 16 + 10 = 26.
// At most 15 hex digits are taken, which is 60 bits, so neither this value nor the sum in
// read_chunked can overflow.
std::optional<uint64_t> chunk_size(std::string_view line)
{
    auto size_text = line.substr(0, line.find(';'));
    while (!size_text.empty() && (size_text.back() == ' ' || size_text.back() == '\t'))
        size_text.remove_suffix(1);
    if (size_text.empty() || size_text.size() > 15)
        return std::nullopt;
    uint64_t size = 0;
    for (char c : size_text) {
        int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        if (digit < 0)
            return std::nullopt;
        size = size * 16 + static_cast<uint64_t>(digit);
    }
    return size;
}

// Each round takes a size line, that many bytes and the line end after them, as in
// "5\r\nhello\r\n0\r\n\r\n". The caller must pass an empty body, since chunks are appended to it
// and its size counts towards the limit.
BodyRead read_chunked(Connection& connection, Clock::time_point deadline, std::string& body)
{
    std::string line;
    for (;;) {
        if (auto read = read_line(connection, deadline, line); read != BodyRead::Done)
            return read;
        auto size = chunk_size(line);
        if (!size)
            return BodyRead::Refused;
        // The last chunk has no data and no line end of its own; what follows is already the
        // trailer.
        if (*size == 0)
            break;
        // read_length bounds a single chunk only, so the running total has to be checked here.
        if (body.size() + *size > HttpServer::body_limit)
            return BodyRead::TooLarge;
        std::string data;
        if (auto read = read_length(connection, *size, deadline, data); read != BodyRead::Done)
            return read;
        body += data;
        if (auto read = read_line(connection, deadline, line); read != BodyRead::Done)
            return read;
        // Just the line end may follow the data. Anything else means the stated size did not
        // match, and the next size line could not be found reliably.
        if (!line.empty())
            return BodyRead::Refused;
    }
    // Trailer lines are read and dropped, up to the empty line.
    do {
        if (auto read = read_line(connection, deadline, line); read != BodyRead::Done)
            return read;
    } while (!line.empty());
    return BodyRead::Done;
}

bool expects_continue(const RequestHead& head)
{
    auto expect = find_header(head.headers, "expect");
    return expect && ascii_lower_case(*expect) == "100-continue";
}

// Handles the requests of one connection strictly in turn, so answers leave in the order the
// requests came, even when several were sent at once. Every return ends the connection.
void serve_connection(FileDescriptor fd, const HttpServer::Handler& handler)
{
    Connection connection(std::move(fd));
    for (;;) {
        // One deadline covers the head and the body together, and starts afresh for each request.
        // It also limits how long a kept-alive connection may sit idle.
        auto deadline = Clock::now() + HttpServer::request_time_limit;
        std::optional<std::pair<size_t, size_t>> end;
        for (;;) {
            // Empty lines before a request line are allowed and skipped.
            while (connection.buffer.starts_with("\r\n") || connection.buffer.starts_with('\n'))
                connection.buffer.erase(0, connection.buffer.starts_with('\n') ? 1 : 2);
            end = head_end(connection.buffer);
            if (end)
                break;
            if (connection.buffer.size() > HttpServer::head_limit)
                return connection.refuse(431);
            auto filled = connection.fill(deadline);
            if (filled == Connection::Fill::Closed)
                return;
            // An idle connection just ends; one that sent part of a request is told why.
            if (filled == Connection::Fill::TimedOut)
                return connection.buffer.empty() ? void() : connection.refuse(408);
        }
        // The check in the loop sees only heads that are still incomplete. With 60,000 bytes
        // buffered, one more read can complete a head well past the limit, and that is caught
        // here.
        if (end->first > HttpServer::head_limit)
            return connection.refuse(431);
        auto head = parse_request_head(std::string_view(connection.buffer).substr(0, end->first));
        if (!head)
            return connection.refuse(head.error());
        // The parsed head holds its own strings, so the bytes it was read from can go. After this
        // the buffer starts at the body.
        connection.buffer.erase(0, end->second);
        auto framing = body_framing(*head);
        if (!framing)
            return connection.refuse(framing.error());

        std::string body;
        BodyRead read = BodyRead::Done;
        // Such a client holds its body back until told to go on, and without this both sides would
        // wait. If body bytes are already here, it has not waited and needs no prompt.
        if (framing->kind != BodyFraming::Kind::None && expects_continue(*head) && connection.buffer.empty()) {
            if (!connection.send_all("HTTP/1.1 100 Continue\r\n\r\n"))
                return;
        }
        if (framing->kind == BodyFraming::Kind::Length)
            read = read_length(connection, framing->length, deadline, body);
        else if (framing->kind == BodyFraming::Kind::Chunked)
            read = read_chunked(connection, deadline, body);
        switch (read) {
        case BodyRead::Done:
            break;
        case BodyRead::Refused:
            return connection.refuse(400);
        case BodyRead::TimedOut:
            return connection.refuse(408);
        case BodyRead::TooLarge:
            return connection.refuse(413);
        case BodyRead::Closed:
            return;
        }

        bool keep_alive = keeps_alive(*head);
        bool brotli = accepts_brotli(head->headers);
        auto answer = handler(*head, std::move(body));
        bool send_brotli = brotli && !answer.stored_brotli.empty();
        // A view into `answer`, which therefore has to stay alive until both sends are done.
        std::string_view answer_body = send_brotli ? answer.stored_brotli : std::string_view(answer.body);
        // Only the bytes are dropped: answer_head still works from the full answer, so a HEAD
        // request learns the length of the body it does not get.
        if (head->method == "HEAD" || has_no_body(answer.status))
            answer_body = {};
        auto text = answer_head(answer, send_brotli, keep_alive);
        // A small body goes out in the same write as its head.
        if (answer_body.size() <= small_body) {
            text += answer_body;
            answer_body = {};
        }
        // After a joined write the view is empty, and send_all returns true for it at once.
        if (!connection.send_all(text) || !connection.send_all(answer_body) || !keep_alive)
            return;
    }
}

} // namespace

std::string answer_head(const AppResponse& answer, bool brotli, bool keep_alive)
{
    std::string head = "HTTP/1.1 " + std::to_string(answer.status) + " " + std::string(reason_phrase(answer.status)) + "\r\n";
    for (const auto& [name, value] : answer.headers)
        head += name + ": " + value + "\r\n";
    // Vary goes out with the plain form too, so that a cache does not hand one client's form to a
    // client that asked differently.
    if (!answer.stored_brotli.empty()) {
        head += "Vary: Accept-Encoding\r\n";
        if (brotli)
            head += "Content-Encoding: br\r\n";
    }
    if (!has_no_body(answer.status))
        head += "Content-Length: " + std::to_string(brotli ? answer.stored_brotli.size() : answer.body.size()) + "\r\n";
    if (!keep_alive)
        head += "Connection: close\r\n";
    head += "\r\n";
    return head;
}

Result<HttpServer> HttpServer::listen(int port)
{
    FileDescriptor socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    int fd = socket.get();
    if (!socket.is_open())
        return fail(std::string("no socket: ") + std::strerror(errno));
    int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // With port 0 the system picks the port at bind, and getsockname writes it back into
    // `address`, from which the result takes it.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 128) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        return fail(std::string("cannot listen on 127.0.0.1:") + std::to_string(port) + ": " + std::strerror(errno));
    }
    return HttpServer(std::move(socket), ntohs(address.sin_port));
}

// The handler is shared by all connection threads and may be called from several at once, so it
// must cope with that. Each thread holds its own reference to the handler and to the counter.
void HttpServer::run(Handler handler)
{
    auto shared_handler = std::make_shared<const Handler>(std::move(handler));
    auto open_connections = std::make_shared<std::atomic<int>>(0);
    for (;;) {
        FileDescriptor fd(::accept4(fd_.get(), nullptr, nullptr, SOCK_CLOEXEC));
        if (!fd.is_open()) {
            // Out of descriptors, say: give the open connections a moment to end.
            if (errno != EINTR && errno != ECONNABORTED)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            continue;
        }
        int on = 1;
        // An answer's head and body go out as separate writes; without this a small answer
        // waits for the client's delayed acknowledgement.
        ::setsockopt(fd.get(), IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        // fetch_add gives the count before this connection: 511 lets it in as the 512th, 512 turns
        // it away without an answer. The count must be taken back on each path that starts no
        // thread.
        if (open_connections->fetch_add(1) >= connection_limit) {
            open_connections->fetch_sub(1);
            continue;
        }
        try {
            std::thread([fd = std::move(fd), shared_handler, open_connections]() mutable noexcept {
                // A fault here ends this connection, never the server.
                try {
                    serve_connection(std::move(fd), *shared_handler);
                } catch (...) {
                }
                open_connections->fetch_sub(1);
            }).detach();
        } catch (const std::system_error&) {
            // The connection closes with the thread's closure.
            open_connections->fetch_sub(1);
        }
    }
}

} // namespace cv
