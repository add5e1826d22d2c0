// Verification speed of the art store: the first read of a 64 MiB blob in the user art
// folder (read and SHA-256 in one pass) beside `sha256sum` on the same file.

#include "art/art_store.h"
#include "base/sha256.h"
#include "base/atomic_file.h"
#include "tests/art/art_fixture.h"

#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>

// Times four ways of checking the same 64 MiB of made bytes and prints the best round of each. The
// main function writes the blob where the art store looks for it, then hands each way to the timer
// as a callable that returns whether it succeeded. Two of them read through the store, one hashes
// the bytes in memory, and one starts the command-line tool as a child process. The blob must be
// written before the first round, since three of the four read the file.
extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

constexpr size_t blob_size = 64 << 20;
constexpr int rounds = 10;

bool run_sha256sum(const fs::path& file)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    std::string path = file.string();
    // posix_spawnp takes non-const argument pointers, and `path` must live until the call returns
    // because the array points into it.
    char* argv[] = {const_cast<char*>("sha256sum"), path.data(), nullptr};
    pid_t child = 0;
    // The result is the error number itself and not -1 with errno, so anything but 0 means that no
    // child was started.
    int spawned = posix_spawnp(&child, "sha256sum", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return false;
    int status = 0;
    return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The best of the rounds, in seconds; negative when a round failed.
template <class Work>
double best_seconds(Work work)
{
    double best = 1e9;
    for (int i = 0; i < rounds; ++i) {
        auto start = Clock::now();
        if (!work())
            return -1;
        // The smallest time is kept because other work on the machine can only lengthen a round.
        best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
    }
    return best;
}

void print_line(const char* what, double seconds)
{
    if (seconds < 0) {
        std::printf("  %-34s failed\n", what);
        return;
    }
    // Decimal megabytes: 67,108,864 bytes in 50 ms come out as 1342.2 MB/s.
    std::printf("  %-34s %8.2f ms  %8.1f MB/s\n", what, seconds * 1e3, static_cast<double>(blob_size) / seconds / 1e6);
}

} // namespace

int main()
{
    cv::test::TempFolder folder;
    auto user = folder.path() / "art";
    auto bytes = cv::test::made_bytes("bench", blob_size);
    auto hash = cv::sha256_hex(bytes);
    auto store = cv::open_art_store("http://127.0.0.1:9", std::nullopt, user, nullptr);
    auto file = *cv::blob_path(*store, cv::ArtRoot::User, hash);
    if (!cv::write_atomically(file, bytes)) {
        std::printf("cannot write %s\n", file.c_str());
        return 1;
    }

    std::printf("art blob verification, 64 MiB, best of %d, file in the page cache\n", rounds);
    print_line("read_verified_blob (first read)", best_seconds([&] {
        // A new store for each round, so nothing an earlier round verified is remembered. The time
        // to open it is part of the figure.
        auto fresh = cv::open_art_store("http://127.0.0.1:9", std::nullopt, user, nullptr);
        return cv::read_verified_blob(*fresh, cv::ArtRoot::User, hash).has_value();
    }));
    print_line("read_verified_blob (verified)", best_seconds([&] {
        // All rounds share the store opened above, so what the first round verifies can serve the
        // later ones, and the best of the rounds shows that case.
        return cv::read_verified_blob(*store, cv::ArtRoot::User, hash).has_value();
    }));
    print_line("sha256_hex on the bytes in memory", best_seconds([&] { return cv::sha256_hex(bytes) == hash; }));
    print_line("sha256sum on the same file", best_seconds([&] { return run_sha256sum(file); }));
    return 0;
}
