// Prefetch of 2,000 small blobs from a fake live server on loopback: the time from the start
// of an index refresh until the last blob is stored, and how many downloads ran at once.

#include "art/art_sync.h"
#include "base/sha256.h"
#include "tests/art/art_fixture.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <map>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

constexpr size_t blob_count = 2000;

// The handlers run on the server's worker threads, so each counter is atomic. `most` holds the
// peak of `running`, and `total` counts the blob requests, without the index.
struct Downloads {
    std::atomic<int> running{0};
    std::atomic<int> most{0};
    std::atomic<size_t> total{0};
};

} // namespace

int main()
{
    std::vector<cv::test::ArtFile> files;
    size_t bytes = 0;
    for (size_t i = 0; i < blob_count; ++i) {
        auto name = "/art/tiles/tile" + std::to_string(i) + ".png";
        // Sizes run from 1,024 to 4,095 bytes in a fixed pattern: tile 83 gets 1024 + 3071 = 4095,
        // and tile 84 wraps round to 1024 + 36 = 1060.
        files.push_back({name, cv::test::made_bytes(name, 1024 + (i * 37) % 3072)});
        bytes += files.back().bytes.size();
    }
    // Filled before the server starts and only read afterwards, so the handlers can look bodies up
    // at the same time without a lock.
    std::map<std::string, std::string> bodies;
    for (const auto& file : files)
        bodies[file.path] = file.bytes;
    auto index = cv::test::index_json(files, "bench");

    Downloads downloads;
    cv::test::FakeLiveServer live([&](httplib::Server& server, cv::test::FakeLiveServer&) {
        // Without it, each answer on a kept-alive connection waits for a delayed ACK.
        server.set_tcp_nodelay(true);
        // Registered before the wildcard below, which matches this path too: httplib takes the
        // first route that fits, and the index has no entry in `bodies`.
        server.Get("/art/index.json", [&](const httplib::Request&, httplib::Response& response) {
            response.set_content(index, "application/json");
        });
        server.Get("/art/.*", [&](const httplib::Request& request, httplib::Response& response) {
            int now = ++downloads.running;
            int most = downloads.most.load();
            // A failed exchange reloads `most`. With `now` 5 and `most` 3, another thread storing
            // 6 makes the exchange fail, and the loop ends because 5 is not above 6.
            while (now > most && !downloads.most.compare_exchange_weak(most, now)) {
            }
            ++downloads.total;
            response.set_content(bodies.at(request.path), "image/png");
            --downloads.running;
        });
    });

    cv::test::TempFolder folder;
    auto store = cv::open_art_store(live.origin(), std::nullopt, folder.path() / "art", nullptr);
    auto start = Clock::now();
    auto state = cv::sync_art_index(store, true);
    auto refreshed = Clock::now();
    // The index refresh returns while blobs may still be on their way, so the end is found by
    // polling. The 200 microsecond sleep bounds how finely the finish is timed.
    while (store->prefetch_done.load() < store->prefetch_pending.load())
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    auto done = Clock::now();

    auto ms = [](auto span) { return std::chrono::duration<double, std::milli>(span).count(); };
    std::printf("art prefetch of %zu blobs (%.1f KiB in all) from a fake live server on 127.0.0.1\n", blob_count,
        static_cast<double>(bytes) / 1024);
    std::printf("  index refresh (%s)            %8.1f ms\n", std::string(cv::display_name(state)).c_str(), ms(refreshed - start));
    std::printf("  refresh and prefetch             %8.1f ms  %7.0f blobs/s\n", ms(done - start),
        static_cast<double>(blob_count) / std::chrono::duration<double>(done - start).count());
    std::printf("  blobs fetched %zu, stored bytes %llu, most downloads at once %d\n", downloads.total.load(),
        static_cast<unsigned long long>(store->prefetch_bytes.load()), downloads.most.load());
    return 0;
}
