#include "tests/fakes/fake_browser.h"

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <poll.h>
#include <strings.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace cv::test {

RawReply send_raw(uint16_t port, std::string_view bytes, std::chrono::milliseconds wait, std::chrono::milliseconds pause)
{
    RawReply reply;
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        reply.closed = true;
        return reply;
    }
    auto until = std::chrono::steady_clock::now() + wait;
    if (pause.count() == 0) {
        (void)::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    } else {
        for (char byte : bytes) {
            if (::send(fd, &byte, 1, MSG_NOSIGNAL) != 1 || std::chrono::steady_clock::now() >= until)
                break;
            std::this_thread::sleep_for(pause);
        }
    }
    while (true) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now()).count();
        if (left <= 0)
            break;
        pollfd readable{fd, POLLIN, 0};
        if (::poll(&readable, 1, static_cast<int>(left)) <= 0)
            continue;
        char buffer[4096];
        ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
        if (got <= 0) {
            reply.closed = true;
            break;
        }
        reply.bytes.append(buffer, static_cast<size_t>(got));
    }
    ::close(fd);
    return reply;
}

uint16_t url_port(const std::string& url)
{
    auto host = url.find("127.0.0.1:");
    if (host == std::string::npos)
        return 0;
    return static_cast<uint16_t>(std::stoi(url.substr(host + 10)));
}

uint16_t start_url_port(const std::string& start_url)
{
    return static_cast<uint16_t>(std::stoi(query_value(start_url, "port")));
}

std::string query_value(const std::string& url, const std::string& name)
{
    auto question = url.find('?');
    if (question == std::string::npos)
        return {};
    std::string query = url.substr(question + 1);
    size_t at = 0;
    while (at <= query.size()) {
        size_t end = query.find('&', at);
        std::string piece = query.substr(at, end == std::string::npos ? std::string::npos : end - at);
        if (piece.starts_with(name + "="))
            return piece.substr(name.size() + 1);
        if (end == std::string::npos)
            break;
        at = end + 1;
    }
    return {};
}

RawReply browse(const std::string& url, std::chrono::milliseconds wait)
{
    auto path = url.find('/', url.find("://") + 3);
    std::string target = path == std::string::npos ? "/" : url.substr(path);
    std::string request = "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(url_port(url)) +
        "\r\nUser-Agent: fake-browser\r\nAccept: text/html\r\nConnection: close\r\n\r\n";
    return send_raw(url_port(url), request, wait);
}

RawReply follow_start_url(const std::string& url)
{
    auto page = browse(url);
    auto location = reply_header(page.bytes, "Location");
    if (location.empty())
        return page;
    return browse(location);
}

int reply_status(const std::string& bytes)
{
    if (!bytes.starts_with("HTTP/1.1 ") || bytes.size() < 12)
        return 0;
    return std::stoi(bytes.substr(9, 3));
}

std::string reply_header(const std::string& bytes, const std::string& name)
{
    size_t at = bytes.find("\r\n");
    size_t head_end = bytes.find("\r\n\r\n");
    while (at != std::string::npos && at < head_end) {
        size_t line_start = at + 2;
        size_t line_end = bytes.find("\r\n", line_start);
        std::string line = bytes.substr(line_start, line_end - line_start);
        auto colon = line.find(':');
        if (colon != std::string::npos && colon == name.size() && strncasecmp(line.c_str(), name.c_str(), colon) == 0) {
            auto value = line.substr(colon + 1);
            auto start = value.find_first_not_of(' ');
            return start == std::string::npos ? std::string() : value.substr(start);
        }
        at = line_end;
    }
    return {};
}

} // namespace cv::test
