// cv-serve's memory under a long load: 8 clients ask for cached game files of 8 KiB to 4 MiB
// (stale every few seconds, so refreshes run behind), forwarded bodies of the same sizes and
// echoed uploads; half of them open a connection per request, so threads come and go as the
// program's request threads do. Prints cv-serve's RSS every 30 s; asserts nothing.
// Run: build/benchmarks/bench_serve_memory [--seconds 600] [--program PATH-TO-CV-SERVE]

#include "tests/fakes/serve_process.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <httplib.h>
#include <random>
#include <string>
#include <thread>
#include <vector>

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using cv::test::ServeProcess;

namespace {

// The heading that main prints spells this number out, so the two change together.
constexpr int clients = 8;
constexpr auto report_every = 30s;
// Requests pick from this list by index modulo its length, so adding a size also changes which
// file number has which size.
const std::vector<size_t> sizes{8 << 10, 64 << 10, 256 << 10, 1 << 20, 4 << 20};

// Finds the line such as "VmRSS:   20480 kB" and starts reading after its 6-character label;
// strtol skips the blanks and stops at the unit, giving 20480. The result is -1 when the process
// or that line is gone.
long rss_kib(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with("VmRSS:"))
            return std::strtol(line.c_str() + 6, nullptr, 10);
    }
    return -1;
}

// The number in the name fixes the size: file-7 gives 7 % 5 = 2, so 256 KiB. A refresh of a cached
// file therefore brings back the same length.
size_t size_of(const httplib::Request& request)
{
    return sizes.at(std::stoul(request.matches[1].str()) % sizes.size());
}

} // namespace

int main(int argc, char** argv)
{
    long seconds = 600;
    std::string program = CV_SERVE_PROGRAM;
    // Options come in pairs of name and value; an unknown pair is skipped, and so is a last name
    // without a value.
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string_view option = argv[i];
        if (option == "--seconds")
            seconds = std::strtol(argv[i + 1], nullptr, 10);
        else if (option == "--program")
            program = argv[i + 1];
    }
    // A live server of its own: the tests' fake keeps every request it saw.
    httplib::Server live;
    {
        auto& server = live;
        server.Get(R"(/game/file-(\d+)\.dat)", [](const httplib::Request& request, httplib::Response& response) {
            response.set_header("Cache-Control", "max-age=2, stale-while-revalidate=2");
            response.set_content(std::string(size_of(request), 'g'), "application/octet-stream");
        });
        server.Get(R"(/api/blob-(\d+))", [](const httplib::Request& request, httplib::Response& response) {
            response.set_content(std::string(size_of(request), 'b'), "application/octet-stream");
        });
        server.Post("/api/echo", [](const httplib::Request& request, httplib::Response& response) {
            response.set_content(request.body, "application/octet-stream");
        });
    }
    // The port must be bound before the program starts below, because its address is passed on the
    // command line.
    int live_port = live.bind_to_any_port("127.0.0.1");
    std::thread live_thread([&] { live.listen_after_bind(); });
    // The process id keeps the folders of two simultaneous runs apart.
    auto folder = std::filesystem::temp_directory_path() / ("cv-memory-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    {
        ServeProcess serve(program, "http://127.0.0.1:" + std::to_string(live_port), folder, {{"CV_DESKTOP_PREFETCH", "0"}});
        std::atomic<bool> stop{false};
        std::atomic<uint64_t> requests{0};
        std::atomic<uint64_t> failures{0};
        std::vector<std::thread> threads;
        for (int c = 0; c < clients; ++c) {
            // The loop variable is copied since it changes while the thread runs; the rest is
            // shared by reference, which holds because the threads are joined inside this block.
            threads.emplace_back([&, c] {
                // A fixed seed per client repeats its sequence of draws from run to run; only the
                // timing differs.
                std::mt19937 random(static_cast<unsigned>(c));
                bool reconnect = c % 2 == 0;
                auto client = std::make_unique<httplib::Client>("127.0.0.1", serve.port());
                while (!stop) {
                    // Replacing the client drops its old connection. Odd-numbered clients keep
                    // theirs for the whole run.
                    if (reconnect)
                        client = std::make_unique<httplib::Client>("127.0.0.1", serve.port());
                    client->set_keep_alive(!reconnect);
                    auto n = std::to_string(random() % 40);
                    auto kind = random() % 3;
                    auto result = kind == 0 ? client->Get("/game/file-" + n + ".dat")
                        : kind == 1         ? client->Get("/api/blob-" + n)
                                            : client->Post("/api/echo", std::string(sizes[random() % sizes.size()], 'p'), "application/octet-stream");
                    ++requests;
                    // An empty result means that no reply arrived at all.
                    if (!result || result->status != 200)
                        ++failures;
                }
            });
        }
        std::printf("cv-serve %s, 8 clients for %ld s; RSS every %lld s\n", program.c_str(), seconds,
            static_cast<long long>(report_every.count()));
        std::printf("%8s %10s %10s %9s\n", "seconds", "RSS MiB", "requests", "failures");
        auto started = Clock::now();
        long first = rss_kib(serve.pid());
        long highest = first;
        std::printf("%8d %10.1f %10d %9d\n", 0, first / 1024.0, 0, 0);
        std::fflush(stdout);
        // Times are counted from the start, not from the last row, so slow printing adds no drift.
        // With 600 seconds the rows run from 30 to 600, 20 in all.
        for (auto next = started + report_every; next <= started + std::chrono::seconds(seconds); next += report_every) {
            std::this_thread::sleep_until(next);
            long rss = rss_kib(serve.pid());
            highest = std::max(highest, rss);
            std::printf("%8lld %10.1f %10llu %9llu\n", static_cast<long long>(std::chrono::duration_cast<std::chrono::seconds>(next - started).count()),
                rss / 1024.0, static_cast<unsigned long long>(requests.load()), static_cast<unsigned long long>(failures.load()));
            std::fflush(stdout);
        }
        // A client sees the flag only between requests, so the join waits for those still under
        // way.
        stop = true;
        for (auto& thread : threads)
            thread.join();
        // The last figure is read with the load gone but the process object still alive. The
        // highest comes from the 30-second samples, so a shorter peak can be missed.
        std::printf("RSS at start %.1f MiB, highest %.1f MiB, at the end %.1f MiB\n", first / 1024.0, highest / 1024.0,
            rss_kib(serve.pid()) / 1024.0);
    }
    // Stopping makes the listening call return; without it the join would wait forever.
    live.stop();
    live_thread.join();
    std::filesystem::remove_all(folder);
    return 0;
}
