// The response cache through cv-serve: disk hits of 4 KiB and 1 MiB from 8 clients beside
// the same fake live server answering them itself, and a 64 MiB cached body served whole and
// in ranges. Prints figures; asserts nothing. Run: build/benchmarks/bench_cache

#include "tests/fakes/fake_live_server.h"
#include "tests/fakes/serve_process.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using cv::test::FakeLiveServer;
using cv::test::ServeProcess;

namespace {

constexpr int clients = 8;
constexpr auto load_time = 3s;

// What one load run yields: answers per second over all clients together, and the median and 99th
// percentile of the single requests.
struct Figures {
    double per_second = 0;
    double p50_ms = 0;
    double p99_ms = 0;
};

// Each of 8 clients asks for the path again and again over one kept-alive connection; with
// `own_query` each client adds "?client=N", so each has an entry of its own.
Figures load(int port, const std::string& shared_path, size_t expected_size, bool own_query)
{
    // One list per client, all created before the first thread starts. Each thread appends to its
    // own list only, so no lock is needed.
    std::vector<std::vector<double>> latencies(clients);
    std::vector<std::thread> threads;
    auto started = Clock::now();
    for (int c = 0; c < clients; ++c) {
        // `c` is copied because the loop changes it while the thread runs. The rest may be
        // captured by reference, since every thread is joined before the function returns.
        threads.emplace_back([&, c] {
            auto path = own_query ? shared_path + "?client=" + std::to_string(c) : shared_path;
            httplib::Client client("127.0.0.1", port);
            client.set_keep_alive(true);
            client.set_tcp_nodelay(true);
            // The deadline is tested only between requests, so one sent just before it still runs
            // to its end and is counted.
            while (Clock::now() - started < load_time) {
                auto sent = Clock::now();
                auto result = client.Get(path);
                // A wrong status or size ends the whole program, as a quick error answer would
                // otherwise pass for a fast one.
                if (!result || result->status != 200 || result->body.size() != expected_size) {
                    std::fprintf(stderr, "bench_cache: bad answer for %s\n", path.c_str());
                    std::exit(1);
                }
                latencies[c].push_back(std::chrono::duration<double, std::milli>(Clock::now() - sent).count());
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    // Uses the time that really passed until the last client was done, not the nominal 3 s,
    // because the last requests can run over.
    double seconds = std::chrono::duration<double>(Clock::now() - started).count();
    std::vector<double> all;
    for (const auto& list : latencies)
        all.insert(all.end(), list.begin(), list.end());
    std::sort(all.begin(), all.end());
    // Both percentiles are picked by index from the sorted list: of 1,000 latencies, p50 is number
    // 500 and p99 number 990, counted from 0.
    return Figures{all.size() / seconds, all[all.size() / 2], all[std::min(all.size() - 1, all.size() * 99 / 100)]};
}

double mib_per_second(size_t bytes, Clock::duration spent)
{
    return bytes / 1048576.0 / std::chrono::duration<double>(spent).count();
}

} // namespace

int main()
{
    // Declared before the server because its handlers hold references to these bodies. The vector
    // must not change or go away while the server runs.
    std::vector<std::pair<std::string, std::string>> files{
        {"/art/hit-4k.bin", std::string(4 << 10, 'a')},
        {"/art/hit-1m.bin", std::string(1 << 20, 'b')},
        {"/art/body-64m.bin", std::string(64 << 20, 'c')},
    };
    FakeLiveServer live([&files](httplib::Server& server, FakeLiveServer&) {
        for (const auto& [path, body] : files) {
            // httplib matches the path without its query, so "/art/hit-4k.bin?client=3" gets the
            // same body as the plain path.
            server.Get(path, [&body](const httplib::Request&, httplib::Response& response) {
                // An hour of freshness outlasts the run, so a primed entry does not go stale
                // between the priming and the last measurement.
                response.set_header("Cache-Control", "max-age=3600");
                response.set_content(body, "application/octet-stream");
            });
        }
    });
    auto folder = std::filesystem::temp_directory_path() / ("cv-cache-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    {
        // Lives in a block of its own so that the process is gone before its folder is removed at
        // the end.
        ServeProcess serve(CV_SERVE_PROGRAM, live.origin(), folder);
        auto client = serve.client();
        // Holds 19 targets: the three plain paths, and eight paths with a client query for each of
        // the two small files. The queries must match those that load builds, or its requests
        // would miss the cache.
        std::vector<std::string> targets;
        for (size_t i = 0; i < files.size(); ++i) {
            targets.push_back(files[i].first);
            // The load runs on the two small files only.
            for (int c = 0; c < clients && i < 2; ++c)
                targets.push_back(files[i].first + "?client=" + std::to_string(c));
        }
        for (const auto& target : targets) {
            auto primed = client.Get(target);
            // Each first request must come from the network. This shows that the folder held no
            // older entry and that the fetch from the fake server took place.
            if (!primed || primed->get_header_value("X-CV-Cache") != "network") {
                std::fprintf(stderr, "bench_cache: %s was not fetched\n", target.c_str());
                return 1;
            }
        }

        std::printf("8 clients, %lld s each, loopback; requests/s, p50 ms, p99 ms\n", static_cast<long long>(load_time.count()));
        int live_port = std::stoi(live.origin().substr(live.origin().rfind(':') + 1));
        for (size_t i = 0; i < 2; ++i) {
            const auto& [path, body] = files[i];
            const char* size = i == 0 ? "4 KiB" : "1 MiB";
            for (bool own_query : {false, true}) {
                const char* keys = own_query ? "a key per client" : "one shared key";
                // The two loads run one after the other, with the same clients and paths, so they
                // do not compete for the processor.
                auto cached = load(serve.port(), path, body.size(), own_query);
                auto direct = load(live_port, path, body.size(), own_query);
                std::printf("%s, %-16s cv-serve disk hit  %7.0f/s  p50 %6.3f  p99 %6.3f\n", size, keys, cached.per_second, cached.p50_ms, cached.p99_ms);
                std::printf("%s, %-16s fake live directly %7.0f/s  p50 %6.3f  p99 %6.3f\n", size, keys, direct.per_second, direct.p50_ms, direct.p99_ms);
            }
        }

        const auto& [big_path, big_body] = files[2];
        constexpr int whole_runs = 5;
        auto started = Clock::now();
        for (int run = 0; run < whole_runs; ++run) {
            auto whole = client.Get(big_path);
            if (!whole || whole->body.size() != big_body.size())
                return 1;
        }
        std::printf("64 MiB cached body whole:          %7.0f MiB/s (%d answers)\n", mib_per_second(whole_runs * big_body.size(), Clock::now() - started),
            whole_runs);
        // 64 MiB is a whole multiple of 1 MiB, so the loop asks for 64 full ranges and the last
        // one ends exactly at the body's last byte.
        constexpr size_t range_size = 1 << 20;
        started = Clock::now();
        for (size_t offset = 0; offset < big_body.size(); offset += range_size) {
            // Both ends of a byte range are inclusive, hence the minus one: the first request is
            // "bytes=0-1048575".
            auto part = client.Get(big_path, {{"Range", "bytes=" + std::to_string(offset) + "-" + std::to_string(offset + range_size - 1)}});
            // Status 206 is required, since a 200 would mean that the range was ignored and the
            // whole body sent.
            if (!part || part->status != 206 || part->body.size() != range_size)
                return 1;
        }
        std::printf("64 MiB cached body in 1 MiB ranges: %7.0f MiB/s (%zu answers)\n", mib_per_second(big_body.size(), Clock::now() - started),
            big_body.size() / range_size);
    }
    std::filesystem::remove_all(folder);
    return 0;
}
