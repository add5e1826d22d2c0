// The crash test's writer: stores new versions of a few entries, and refreshes their Metas,
// until it is killed. Usage: cache_writer CACHE_DIR SEED

#include "appserver/cache/response_cache.h"
#include "tests/appserver/cache/crash_entries.h"

#include <cstdio>
#include <random>
#include <string>

using namespace cv;

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    auto cache = open_response_cache(argv[1]);
    uint64_t seed = std::stoull(argv[2]);
    std::mt19937_64 random(seed);
    std::printf("ready\n");
    std::fflush(stdout);
    for (uint64_t version = (seed + 1) * 1'000'000;; ++version) {
        int index = static_cast<int>(random() % test::crash_key_count);
        auto key = test::crash_key(index);
        if (random() % 4 == 0) {
            if (auto meta = cache->get_meta(key)) {
                auto refreshed = *meta;
                ++refreshed.stored_ms;
                cache->put_meta(key, *meta, refreshed);
            }
            continue;
        }
        cache->put(key, test::crash_meta(index, version, version), test::crash_body(index, version));
    }
}
