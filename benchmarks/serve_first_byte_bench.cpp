// Time to the first byte of the page's main script from cv-serve, with and without
// "Accept-Encoding: br", beside a plain static file server that reads the same file of the web
// build from disk for every request. Medians of 200 requests over one kept-alive connection.
// Prints figures; asserts nothing. Run: build/benchmarks/bench_serve_first_byte [--program PATH]

#include "tests/fakes/loopback_socket.h"
#include "tests/fakes/serve_process.h"

#include <algorithm>
#include <arpa/inet.h>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <regex>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

using Clock = std::chrono::steady_clock;
using cv::test::ServeProcess;

namespace {

constexpr int requests = 200;

// Ends the program on failure, so callers can use the descriptor without a check.
int connect_to(int port)
{
    int fd = cv::test::connect_to_loopback(port);
    if (fd < 0) {
        std::fprintf(stderr, "bench_serve_first_byte: cannot connect to %d\n", port);
        std::exit(1);
    }
    return fd;
}

struct Timed {
    double first_byte_ms = 0;
    std::string body;
};

// One GET on the kept-alive connection: the time to the answer's first byte, and its body.
Timed timed_get(int fd, const std::string& path, const std::string& extra_headers)
{
    // `extra_headers` must be empty or made of full lines that each end in CRLF, because the CRLF
    // added after it closes the head.
    std::string request = "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + extra_headers + "\r\n";
    // The clock starts before the send, so the figure covers the request's way out, the server's
    // work and the first piece's way back.
    auto sent = Clock::now();
    ::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
    std::string received;
    Timed timed;
    size_t head_end = std::string::npos;
    size_t length = 0;
    char piece[65536];
    // Reads on until the head is complete and the body has its announced length: with a head of
    // 100 bytes and a length of 5,000, until 5,104 bytes are in. The connection stays open, so its
    // end cannot mark the end of the answer.
    while (head_end == std::string::npos || received.size() < head_end + 4 + length) {
        ssize_t got = ::recv(fd, piece, sizeof piece, 0);
        if (got <= 0) {
            std::fprintf(stderr, "bench_serve_first_byte: the connection ended\n");
            std::exit(1);
        }
        // Only the first piece finds `received` empty, so the time is taken once, before any
        // parsing.
        if (received.empty())
            timed.first_byte_ms = std::chrono::duration<double, std::milli>(Clock::now() - sent).count();
        received.append(piece, static_cast<size_t>(got));
        // Searches all that has come in so far, since the blank line may be split between two
        // pieces.
        if (head_end == std::string::npos && (head_end = received.find("\r\n\r\n")) != std::string::npos) {
            std::smatch found;
            // The head is cut off first so that text in the body cannot pass for a header.
            std::string head = received.substr(0, head_end);
            // Header names may come in any case. An answer without a length ends the program, as
            // the loop could not tell where the body stops.
            if (!std::regex_search(head, found, std::regex("content-length: *([0-9]+)", std::regex::icase))) {
                std::fprintf(stderr, "bench_serve_first_byte: no length in %s\n", head.c_str());
                std::exit(1);
            }
            length = std::stoul(found[1].str());
        }
    }
    timed.body = received.substr(head_end + 4, length);
    return timed;
}

double median_first_byte(int port, const std::string& path, const std::string& extra_headers, size_t& size)
{
    int fd = connect_to(port);
    std::vector<double> times;
    for (int i = 0; i < requests; ++i) {
        auto timed = timed_get(fd, path, extra_headers);
        times.push_back(timed.first_byte_ms);
        // The size as sent, so for a compressed answer it is the compressed one. The last answer's
        // size is what the caller gets.
        size = timed.body.size();
    }
    ::close(fd);
    std::sort(times.begin(), times.end());
    // With 200 sorted times this is index 100, the upper of the two in the middle.
    return times[times.size() / 2];
}

// A static file server: every GET reads its file from the folder and sends it whole.
int serve_folder(const std::filesystem::path& folder)
{
    int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // The port stays zero, so the system picks a free one at the bind, and getsockname then writes
    // it back into this structure for the return value.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(listener, 16);
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    // Runs detached until the process ends. It captures copies because serve_folder returns while
    // the thread is still accepting.
    std::thread([listener, folder] {
        for (;;) {
            int fd = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0)
                continue;
            // Sends a small last segment at once instead of holding it for an acknowledgement,
            // which would add to the measured time.
            int on = 1;
            ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
            // A thread for each connection, so one that is kept open does not block the next
            // accept.
            std::thread([fd, folder] {
                std::string buffer;
                char piece[4096];
                for (;;) {
                    // The buffer outlives a single request: bytes that arrive past the blank line
                    // stay in it and are looked at before the next receive.
                    auto end = buffer.find("\r\n\r\n");
                    if (end == std::string::npos) {
                        ssize_t got = ::recv(fd, piece, sizeof piece, 0);
                        if (got <= 0)
                            break;
                        buffer.append(piece, static_cast<size_t>(got));
                        continue;
                    }
                    // Skips "GET " and stops at the next space: "GET /assets/main-a.js HTTP/1.1"
                    // gives "/assets/main-a.js".
                    auto path = buffer.substr(4, buffer.find(' ', 4) - 4);
                    buffer.erase(0, end + 4);
                    // The leading slash is dropped because joining an absolute path would replace
                    // the folder. The file is opened anew for each request, which is the cost this
                    // server stands for.
                    std::ifstream file(folder / path.substr(1), std::ios::binary);
                    std::string body((std::istreambuf_iterator<char>(file)), {});
                    // The length header is needed by timed_get, which finds the end of the body by
                    // it.
                    std::string answer = "HTTP/1.1 200 OK\r\nContent-Type: text/javascript\r\nContent-Length: " + std::to_string(body.size()) +
                        "\r\n\r\n" + body;
                    ::send(fd, answer.data(), answer.size(), MSG_NOSIGNAL);
                }
                ::close(fd);
            }).detach();
        }
    }).detach();
    return ntohs(address.sin_port);
}

} // namespace

int main(int argc, char** argv)
{
    std::string program = argc == 3 && std::string_view(argv[1]) == "--program" ? argv[2] : CV_SERVE_PROGRAM;
    auto folder = std::filesystem::temp_directory_path() / ("cv-first-byte-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    {
        // The block ends the process before its folder is removed below.
        ServeProcess serve(program, "http://127.0.0.1:9", folder, {{"CV_DESKTOP_PREFETCH", "0"}});
        // A connection just for the page. Each measurement opens its own, so none starts with
        // bytes left over from here.
        int fd = connect_to(serve.port());
        auto page = timed_get(fd, "/", "");
        ::close(fd);
        std::smatch found;
        // The script's name is read from the page because the part after "main-" varies with the
        // build. The match points into `page.body`, so `page` must outlive `found`.
        if (!std::regex_search(page.body, found, std::regex(R"re(src="(/assets/main-[^"]+\.js)")re"))) {
            std::fprintf(stderr, "bench_serve_first_byte: no main script in the page\n");
            return 1;
        }
        auto script = found[1].str();
        // The same path is asked of both servers, so this folder must hold the web build whose
        // script the page names.
        int static_port = serve_folder(CV_WEB_DIST_DIR);

        size_t size = 0;
        std::printf("time to the first byte of %s, median of %d requests on one connection\n", script.c_str(), requests);
        // With no Accept-Encoding header the script is expected uncompressed. The printed sizes
        // let the reader tell the two forms apart.
        double identity = median_first_byte(serve.port(), script, "", size);
        std::printf("cv-serve, identity:               %7.3f ms (%zu bytes)\n", identity, size);
        double brotli = median_first_byte(serve.port(), script, "Accept-Encoding: gzip, deflate, br\r\n", size);
        std::printf("cv-serve, Accept-Encoding br:     %7.3f ms (%zu bytes)\n", brotli, size);
        double plain = median_first_byte(static_port, script, "", size);
        std::printf("static file server from the disk: %7.3f ms (%zu bytes)\n", plain, size);
    }
    std::filesystem::remove_all(folder);
    return 0;
}
