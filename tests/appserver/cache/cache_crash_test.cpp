// A writer killed at random moments while it stores leaves every entry readable as one whole
// version: its own body under its own Meta.

#include "appserver/cache/response_cache.h"
#include "tests/appserver/cache/crash_entries.h"
#include "tests/fakes/temp_folder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <poll.h>
#include <random>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace cv;
using namespace cv::test;

namespace {

size_t temporary_files(const std::filesystem::path& folder)
{
    size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        count += entry.path().filename().string().ends_with(".tmp");
    return count;
}

// Starts the writer and waits until it has opened the store.
pid_t start_writer(const std::filesystem::path& cache_dir, uint64_t seed)
{
    int out[2];
    if (::pipe(out) != 0)
        return -1;
    std::string program = CACHE_WRITER_PROGRAM;
    std::string folder = cache_dir.string();
    std::string seed_text = std::to_string(seed);
    char* argv[] = {program.data(), folder.data(), seed_text.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    pid_t pid = -1;
    int error = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    char ready[6] = {};
    pollfd waiting{out[0], POLLIN, 0};
    bool started = error == 0 && ::poll(&waiting, 1, 10'000) == 1 && ::read(out[0], ready, sizeof ready) > 0;
    ::close(out[0]);
    return started ? pid : -1;
}

} // namespace

TEST(CacheCrash, AWriterKilledAtAnyMomentLeavesEveryEntryWholeAsOneVersion)
{
    TempFolder folder;
    {
        auto cache = open_response_cache(folder.path());
        for (int i = 0; i < crash_key_count; ++i)
            cache->put(crash_key(i), crash_meta(i, 0, 0), crash_body(i, 0));
    }
    auto root = folder.path() / "files";
    std::mt19937 random(20240611);
    constexpr int rounds = 40;
    size_t rounds_with_leftovers = 0;
    for (int round = 0; round < rounds; ++round) {
        pid_t writer = start_writer(folder.path(), static_cast<uint64_t>(round));
        ASSERT_GT(writer, 0) << "round " << round;
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 30'000));
        ::kill(writer, SIGKILL);
        ::waitpid(writer, nullptr, 0);
        rounds_with_leftovers += temporary_files(root) > 0;

        auto cache = open_response_cache(folder.path());
        EXPECT_EQ(temporary_files(root), 0u) << "round " << round;
        for (int i = 0; i < crash_key_count; ++i) {
            auto entry = cache->get(crash_key(i));
            ASSERT_TRUE(entry) << "round " << round << ", key " << i;
            ASSERT_TRUE(entry->meta.etag) << "round " << round << ", key " << i;
            auto version = std::stoull(*entry->meta.etag);
            EXPECT_EQ(entry->meta.path, crash_meta(i, version, 0).path);
            ASSERT_EQ(entry->body, crash_body(i, version)) << "round " << round << ", key " << i << ", version " << version;
        }
    }
    std::printf("%zu of %d kills left a write unfinished\n", rounds_with_leftovers, rounds);
}
