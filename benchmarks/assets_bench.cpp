// Decompression speed of the embedded assets: resolve_asset on the largest script of the
// built-in table and on a made-up script as large as the full client's main script, each beside
// the `brotli -d` command-line tool on the same compressed bytes.

#include "shell/embedded_assets.h"
#include "tools/embed/brotli_encode.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

// Measures in-process decompression against a freshly started command-line tool, first for a
// script from the built-in table and then for a generated one wrapped in a table of its own. Both
// go through the same comparison, which looks the entry up, times the library call, writes the
// compressed bytes to a temporary folder and times the tool on that file. The folder must exist
// before the first comparison and is removed after the last. A failing run is reported as a failed
// line, and the rest still goes on.
extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

constexpr size_t full_main_script_size = 1165917;

// Zero `runs` marks a failure, which print_line checks before it divides by the time.
struct Timing {
    double seconds_per_run;
    size_t runs;
};

// Runs `work` until at least a second has passed and ten runs are done.
template <class Work>
Timing time_runs(Work work)
{
    auto start = Clock::now();
    size_t runs = 0;
    std::chrono::duration<double> spent{};
    // Both conditions must be met: work of 300 ms stops after 10 runs and 3 s, work of 1 ms after
    // about 1,000 runs and 1 s.
    while (runs < 10 || spent.count() < 1.0) {
        if (!work())
            return {0, 0};
        ++runs;
        spent = Clock::now() - start;
    }
    return {spent.count() / static_cast<double>(runs), runs};
}

bool run_brotli_tool(const std::filesystem::path& compressed)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    std::string path = compressed.string();
    // With -c the output goes to standard output, which is /dev/null here. Without it the tool
    // would write a file beside the input and refuse to overwrite it on the next run.
    char* argv[] = {const_cast<char*>("brotli"), const_cast<char*>("-d"), const_cast<char*>("-c"),
                    path.data(), nullptr};
    pid_t child = 0;
    int spawned = posix_spawnp(&child, "brotli", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return false;
    int status = 0;
    if (waitpid(child, &status, 0) != child)
        return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void print_line(const char* what, size_t bytes, Timing timing)
{
    if (timing.runs == 0) {
        std::printf("  %-26s failed\n", what);
        return;
    }
    // `bytes` is the decompressed size, so both lines of a comparison share one scale: 1,165,917
    // bytes in 5 ms are 233.2 MB/s.
    double mb_per_s = static_cast<double>(bytes) / timing.seconds_per_run / 1e6;
    std::printf("  %-26s %9.3f ms per run  %8.1f MB/s  (%zu runs)\n", what,
                timing.seconds_per_run * 1e3, mb_per_s, timing.runs);
}

void compare(const char* title, cv::EmbeddedAssetTable table, std::string_view key,
             const std::filesystem::path& folder)
{
    // The table entry gives the compressed bytes for the tool, and the lookup gives the
    // decompressed size for the speed. Both are checked before either is used.
    auto entry = std::ranges::find(table, key, &cv::EmbeddedAssetEntry::key);
    auto bytes = cv::lookup_asset(table, key);
    if (entry == table.end() || !bytes) {
        std::printf("%s: %.*s cannot be read\n", title, static_cast<int>(key.size()), key.data());
        return;
    }
    std::printf("%s: %.*s, %zu bytes compressed to %zu\n", title, static_cast<int>(key.size()),
                key.data(), bytes->size(), entry->compressed.size());
    print_line("resolve_asset", bytes->size(), time_runs([&] {
        return cv::resolve_asset(table, key).has_value();
    }));
    auto file = folder / "entry.br";
    // The stream is a temporary that ends with this statement, which flushes and closes the file
    // before the tool opens it.
    std::ofstream(file, std::ios::binary).write(entry->compressed.data(),
                                                static_cast<std::streamsize>(entry->compressed.size()));
    print_line("brotli -d (a new process)", bytes->size(), time_runs([&] { return run_brotli_tool(file); }));
}

std::optional<std::string> largest_script(cv::EmbeddedAssetTable table)
{
    std::optional<std::string> key;
    size_t largest = 0;
    for (const auto& entry : table) {
        if (!entry.key.ends_with(".js"))
            continue;
        // Each script is decompressed here because the choice goes by its full size, not its
        // compressed one.
        auto bytes = cv::lookup_asset(table, entry.key);
        // Without the test for a missing key, a table whose only script is empty would yield none.
        // On equal sizes the earlier entry stays.
        if (bytes && (!key || bytes->size() > largest)) {
            key = std::string(entry.key);
            largest = bytes->size();
        }
    }
    return key;
}

// Script-like text with a modest vocabulary, so it compresses roughly as a bundle does.
std::string made_up_script(size_t size)
{
    static constexpr const char* words[] = {
        "const ", "let ", "function ", "return ", "if (", ") {\n", "}\n", "this.", "await ",
        "export ", "import ", "=== ", "!== ", "null", "undefined", "true", "false", ".length",
        "player", "arena", "spell", "session", "render", "frame", "socket", "message", "state",
        "(", ")", ";\n", ", ", " = ", " + ", "[", "]", "{", "}", "\"", "0", "1", "64", "4096",
    };
    constexpr size_t word_count = sizeof words / sizeof words[0];
    std::string text;
    // The last round can overshoot: the longest word has 9 characters and the number up to 5
    // digits, so 16 spare bytes avoid a reallocation.
    text.reserve(size + 16);
    // State of a xorshift generator. The start is fixed, so every run gets the same script, and it
    // must not be zero, because shifts and XORs would keep it zero for ever.
    uint64_t state = 0x9E3779B97F4A7C15;
    while (text.size() < size) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        text += words[state % word_count];
        if (state % 11 == 0)
            text += std::to_string(state % 100000);
    }
    // Cuts the overshoot, perhaps in the middle of a word, so the text has exactly the size asked
    // for.
    text.resize(size);
    return text;
}

} // namespace

int main()
{
    const char* tmp = std::getenv("TMPDIR");
    // mkdtemp needs a writable string that ends in six X characters and replaces them in place, so
    // `folder` is taken from it only after the call. A relative TMPDIR is passed over for /tmp.
    std::string pattern = std::string(tmp && tmp[0] == '/' ? tmp : "/tmp") + "/cv-bench-XXXXXX";
    if (!mkdtemp(pattern.data())) {
        std::perror("mkdtemp");
        return 1;
    }
    std::filesystem::path folder = pattern;

    auto table = cv::builtin_asset_table();
    if (auto key = largest_script(table))
        compare("built-in table", table, *key, folder);
    else
        std::printf("built-in table: no script\n");

    std::string script = made_up_script(full_main_script_size);
    auto compressed = cv::brotli_compress(script);
    if (!compressed) {
        std::printf("cannot compress the made-up script: %s\n", compressed.error().message.c_str());
        return 1;
    }
    // A table of one entry lets the generated script take the same path through compare as a
    // built-in one.
    const cv::EmbeddedAssetEntry entries[] = {{"/assets/main-XXXXXXXX.js", *compressed}};
    compare("made-up script of the full client's size", entries, entries[0].key, folder);

    // With an error code the removal does not throw, so a failed clean-up leaves the figures and
    // the exit status as they are.
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return 0;
}
