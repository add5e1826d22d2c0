/*
 * Covers the decisions made while the program starts: reading settings, finding the art folder,
 * retrying the window, choosing hardware acceleration, answering command-line options, and
 * checking or moving the storage folders. Where a function would touch the outside world, the test
 * often passes a lambda in its place, such as a fake pause, a fake environment or a fake renderer
 * query, and records what was asked. The folder tests work on real files below the temporary
 * directory and remove them at the end.
 */
#include "platform/folders.h"
#include "shell/app_context.h"
#include "shell/command_line.h"
#include "shell/startup_settings.h"
#include "shell/web_view_acceleration.h"
#include "shell/window_attempts.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>

using namespace cv;

TEST(PrefetchFlag, IsOffOnlyForExactlyZero)
{
    EXPECT_FALSE(prefetch_flag("0"));
    // Each value is wrapped in an optional so that unset and empty are separate cases. Near misses
    // such as "00" and " 0" leave the pre-fetch on, as the comparison neither trims nor parses a
    // number.
    for (std::optional<std::string_view> value : {std::optional<std::string_view>(), std::optional<std::string_view>(""), std::optional<std::string_view>("00"), std::optional<std::string_view>(" 0"), std::optional<std::string_view>("false"), std::optional<std::string_view>("1")})
        EXPECT_TRUE(prefetch_flag(value)) << value.value_or("(unset)");
}

TEST(InstalledArtFolder, NeedsAnIndexFileInsideTheArtFolder)
{
    // The process id keeps test processes that run at the same time out of each other's folder.
    // The remove_all below clears what an earlier process with the same id may have left.
    auto root = std::filesystem::temp_directory_path() / ("cv-art-folder-" + std::to_string(::getpid()));
    std::filesystem::remove_all(root);

    std::filesystem::create_directories(root / "art");
    EXPECT_FALSE(installed_art_folder(root)) << "an art folder alone";

    // A directory with the right name shows that mere existence is not enough; index.json has to
    // be a file.
    std::filesystem::create_directories(root / "art" / "index.json");
    EXPECT_FALSE(installed_art_folder(root)) << "index.json as a folder";

    // The directory has to go first, or the stream below could not create a file of that name.
    std::filesystem::remove(root / "art" / "index.json");
    // The stream is a temporary, so the file is written and closed by the end of this statement,
    // before the check.
    std::ofstream(root / "art" / "index.json") << "{}";
    EXPECT_EQ(installed_art_folder(root), root / "art");

    EXPECT_FALSE(installed_art_folder(std::nullopt)) << "no resource folder";
    std::filesystem::remove_all(root);
}

TEST(WindowAttempts, TriesThreeTimesWaitingLongerEachTime)
{
    struct Case {
        int failures;
        bool opened;
        std::vector<int> waits_ms;
    };
    // With two failures the third attempt opens the window after waits of 1000 and 2000 ms. Three
    // failures use up the attempts, and no wait follows the last one. Five failures look the same
    // as three, because the fourth attempt is never made.
    std::vector<Case> cases{
        {0, true, {}},
        {2, true, {1000, 2000}},
        {3, false, {1000, 2000}},
        {5, false, {1000, 2000}},
    };
    for (const auto& c : cases) {
        int attempts = 0;
        std::vector<int> waits;
        // The retry messages go to standard error. The capture has to be ended in each round,
        // before the next round starts a new one.
        testing::internal::CaptureStderr();
        auto result = open_with_retries(
            [&]() -> Result<void> {
                if (++attempts <= c.failures)
                    return fail("attempt " + std::to_string(attempts));
                return {};
            },
            [&](std::chrono::milliseconds pause) { waits.push_back(static_cast<int>(pause.count())); });
        auto log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(result.has_value(), c.opened) << c.failures;
        EXPECT_EQ(waits, c.waits_ms) << c.failures;
        // The attempt that succeeds counts as well: 0 failures make 1 attempt, 2 make 3, and 5 are
        // capped at 3.
        EXPECT_EQ(attempts, std::min(c.failures + 1, 3));
        if (!c.opened)
            EXPECT_EQ(result.error().message, "attempt 3");
        // One line is logged for each wait, so the final failure is reported through the result
        // and not in the log.
        size_t lines = std::count(log.begin(), log.end(), '\n');
        EXPECT_EQ(lines, c.waits_ms.size());
        if (c.failures > 0)
            EXPECT_NE(log.find("[cv-desktop] the window could not open (attempt 1); trying again\n"), std::string::npos) << log;
    }
}

TEST(AppContext, CarriesTheProgramsNamesAndVersion)
{
    auto context = generated_context(builtin_asset_table());
    ASSERT_TRUE(context);
    EXPECT_EQ(context->config.product_name, "Corvantis");
    EXPECT_EQ(context->config.version, "0.2.26");
    EXPECT_EQ(context->config.identifier, "org.tindermoss.corvantis");
    EXPECT_FALSE(context->assets.empty());
}

TEST(WebViewAcceleration, IsOffOnASoftwareGlUnlessTheVariableDecides)
{
    struct Case {
        std::optional<std::string_view> variable;
        std::optional<std::string> renderer;
        HardwareAcceleration expected;
        // Tells whether the renderer query should run at all. A variable that decides the matter
        // must skip it.
        bool renderer_asked;
    };
    // The radeonsi row contains "LLVM" and must still count as hardware, so that word alone may
    // not mean software. An unknown renderer turns acceleration off. "ON" and the empty string are
    // not accepted values, so the renderer decides for them.
    const Case cases[] = {
        {std::nullopt, "llvmpipe (LLVM 15.0.6, 256 bits)", HardwareAcceleration::Off, true},
        {std::nullopt, "softpipe", HardwareAcceleration::Off, true},
        {std::nullopt, "Software Rasterizer (SWRAST)", HardwareAcceleration::Off, true},
        {std::nullopt, "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", HardwareAcceleration::On, true},
        {std::nullopt, "AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6)", HardwareAcceleration::On, true},
        {std::nullopt, std::nullopt, HardwareAcceleration::Off, true},
        {"on", "llvmpipe (LLVM 15.0.6, 256 bits)", HardwareAcceleration::On, false},
        {"off", "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", HardwareAcceleration::Off, false},
        {"ON", "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", HardwareAcceleration::On, true},
        {"", "llvmpipe", HardwareAcceleration::Off, true},
    };
    for (const auto& c : cases) {
        bool asked = false;
        auto chosen = choose_acceleration(c.variable, [&] {
            asked = true;
            return c.renderer;
        });
        EXPECT_EQ(chosen, c.expected) << c.variable.value_or("(unset)") << " " << c.renderer.value_or("(no GL)");
        EXPECT_EQ(asked, c.renderer_asked) << c.variable.value_or("(unset)");
    }
}

TEST(IgnoredSettings, NameEachSetSettingWhoseValueIsNotTaken)
{
    struct Case {
        std::map<std::string, std::string> environment;
        std::vector<std::string> lines;
    };
    const std::string server_line = "ignored CV_DESKTOP_SERVER: not an http:// or https:// origin; the live server is https://play.corvantis.net";
    const std::string prefetch_line = "ignored CV_DESKTOP_PREFETCH: not 0 or 1; the art pre-fetch stays on";
    const std::string updates_line = "ignored CV_DESKTOP_UPDATES: not 0 or 1; self-update runs only for an install";
    // Spaces around a server address are accepted, and a value of blanks alone is treated as unset
    // and gives no line. A value such as " 0" is reported, because it is neither blank nor exactly
    // 0. When several settings are wrong, the lines come in the order server, pre-fetch, updates.
    const Case cases[] = {
        {{}, {}},
        {{{"CV_DESKTOP_SERVER", " http://127.0.0.1:9/ "}, {"CV_DESKTOP_PREFETCH", "0"}, {"CV_DESKTOP_UPDATES", "1"}}, {}},
        {{{"CV_DESKTOP_SERVER", ""}, {"CV_DESKTOP_PREFETCH", " "}, {"CV_DESKTOP_UPDATES", "\t"}}, {}},
        {{{"CV_DESKTOP_SERVER", "play.example.test"}}, {server_line}},
        {{{"CV_DESKTOP_SERVER", "ftp://play.example.test"}}, {server_line}},
        {{{"CV_DESKTOP_SERVER", "https://play.example.test/\xff"}}, {server_line}},
        {{{"CV_DESKTOP_PREFETCH", "false"}}, {prefetch_line}},
        {{{"CV_DESKTOP_PREFETCH", " 0"}}, {prefetch_line}},
        {{{"CV_DESKTOP_UPDATES", "yes"}}, {updates_line}},
        {{{"CV_DESKTOP_SERVER", "x"}, {"CV_DESKTOP_PREFETCH", "2"}, {"CV_DESKTOP_UPDATES", "on"}}, {server_line, prefetch_line, updates_line}},
    };
    for (const auto& c : cases) {
        // The lookup reads the case's map, so the real environment of the test process has no
        // influence.
        auto lines = ignored_setting_lines([&](const char* name) -> std::optional<std::string> {
            auto found = c.environment.find(name);
            return found == c.environment.end() ? std::nullopt : std::optional(found->second);
        });
        EXPECT_EQ(lines, c.lines) << testing::PrintToString(c.environment);
    }
}

TEST(CommandLine, AnswersHelpAndVersionAndLeavesOtherArgumentsToTheRunningInstance)
{
    using Arguments = std::vector<std::string_view>;
    EXPECT_EQ(command_line_reply(Arguments{"--version"}), "Corvantis 0.2.26\n");
    // Help wins when both options are given, even if --version comes first.
    for (const auto& arguments : {Arguments{"--help"}, Arguments{"-h"}, Arguments{"--version", "--help"}}) {
        auto help = command_line_reply(arguments);
        ASSERT_TRUE(help);
        EXPECT_TRUE(help->starts_with("Usage: corvantis [--help | --version]\n"));
        for (auto setting : {"CV_DESKTOP_SERVER", "CV_DESKTOP_OPEN_FILE", "CV_DESKTOP_OPEN_CMD", "CV_DESKTOP_PREFETCH", "CV_DESKTOP_GL",
                 "CV_DESKTOP_UPDATES", "CV_DESKTOP_UPDATE_URL", "CV_DESKTOP_UPDATE_CA", "CV_DESKTOP_UPDATE_AUTO"})
            EXPECT_NE(help->find(std::string("  ") + setting + " "), std::string::npos) << setting;
        EXPECT_NE(help->find("\n  0 "), std::string::npos);
        EXPECT_NE(help->find("\n  101  the program could not start\n"), std::string::npos);
    }
    // No reply means that the program carries on starting. "--versions" shows that an option has
    // to match in full, not just by its beginning.
    for (const auto& arguments : {Arguments{}, Arguments{"/R"}, Arguments{"--versions"}, Arguments{"https://play.example.test/"}})
        EXPECT_FALSE(command_line_reply(arguments)) << testing::PrintToString(arguments);
}

TEST(StorageProblems, OneLineForEachFolderInWhichNothingCanBeStored)
{
    auto root = std::filesystem::temp_directory_path() / ("cv-storage-" + std::to_string(::getpid()));
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root);
    // A regular file used as a parent folder makes creation fail for any user. Taking away
    // permissions would not stop a test that runs as root.
    std::ofstream(root / "a-file") << "x";

    // Neither folder exists yet. The check creates the cache folder in order to try it, which the
    // next two lines confirm.
    EXPECT_EQ(storage_problem_lines(root / "data", root / "cache"), std::vector<std::string>{});
    EXPECT_TRUE(std::filesystem::is_directory(root / "cache"));
    EXPECT_TRUE(std::filesystem::is_empty(root / "cache")) << "the check leaves nothing behind";

    auto lines = storage_problem_lines(root / "data", root / "a-file" / "cache");
    ASSERT_EQ(lines.size(), 1u);
    // Only the start and the end of the line are compared; the reason between the brackets is left
    // open.
    EXPECT_TRUE(lines[0].starts_with("nothing can be stored in the cache folder " + (root / "a-file" / "cache").string() + " ("));
    EXPECT_TRUE(lines[0].ends_with("): game files and art are fetched from the live server each time")) << lines[0];

    lines = storage_problem_lines(root / "a-file" / "data", root / "cache");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].starts_with("nothing can be stored in the data folder ")) << lines[0];
    EXPECT_EQ(storage_problem_lines(root / "a-file" / "data", root / "a-file" / "cache").size(), 2u);
    std::filesystem::remove_all(root);
}

TEST(CacheFolder, IsTheXdgCacheHomeOfTheProgramElseBesideTheData)
{
    ::setenv("XDG_CACHE_HOME", "/home/ann/.cache-elsewhere", 1);
    // An absolute XDG_CACHE_HOME is used as given, with the program's identifier added. The
    // relative one set next is passed over in favour of .cache below HOME, and with neither
    // variable the cache lies inside the data folder. HOME is set here so that the result does not
    // depend on the machine.
    EXPECT_EQ(local_cache_folder("/data"), "/home/ann/.cache-elsewhere/org.tindermoss.corvantis");
    ::setenv("XDG_CACHE_HOME", "relative/cache", 1);
    ::setenv("HOME", "/home/ann", 1);
    EXPECT_EQ(local_cache_folder("/data"), "/home/ann/.cache/org.tindermoss.corvantis");
    ::unsetenv("XDG_CACHE_HOME");
    ::unsetenv("HOME");
    EXPECT_EQ(local_cache_folder("/data"), "/data/cache");
}

TEST(EarlierCache, MovesToTheCacheFolderOrGoes)
{
    auto root = std::filesystem::temp_directory_path() / ("cv-earlier-cache-" + std::to_string(::getpid()));
    std::filesystem::remove_all(root);
    auto data = root / "data";
    auto earlier_file = data / "cache" / "files" / "k.bin";
    // Builds the earlier cache afresh each time, since both a move and a removal take the whole
    // folder away.
    auto put_earlier = [&] {
        std::filesystem::create_directories(earlier_file.parent_path());
        std::ofstream(earlier_file) << "kept body";
    };

    EXPECT_EQ(move_earlier_cache(data, root / "cache-home" / "app"), std::nullopt) << "nothing earlier";
    put_earlier();
    // Source and target are the same folder here. It must be left in place, because the move on
    // the next line still needs it.
    EXPECT_EQ(move_earlier_cache(data, data / "cache"), std::nullopt) << "the cache is where it was";
    // Nothing in the test creates "cache-home", so the move has to provide the missing parent
    // folder itself.
    EXPECT_EQ(move_earlier_cache(data, root / "cache-home" / "app"),
        "the cache moved from " + (data / "cache").string() + " to " + (root / "cache-home" / "app").string());
    EXPECT_FALSE(std::filesystem::exists(data / "cache"));
    std::ifstream moved(root / "cache-home" / "app" / "files" / "k.bin");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(moved), {}), "kept body");

    put_earlier();
    // The target now exists, so the earlier cache is dropped rather than merged or moved over it.
    EXPECT_EQ(move_earlier_cache(data, root / "cache-home" / "app"), "the earlier cache " + (data / "cache").string() + " was removed");
    EXPECT_FALSE(std::filesystem::exists(data / "cache"));
    EXPECT_TRUE(std::filesystem::exists(root / "cache-home" / "app" / "files" / "k.bin")) << "the newer cache stays as it is";
    std::filesystem::remove_all(root);
}
