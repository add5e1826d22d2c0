#include "shell/app_context.h"
#include "shell/startup_settings.h"
#include "shell/window_attempts.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace cv;

TEST(PrefetchFlag, IsOffOnlyForExactlyZero)
{
    EXPECT_FALSE(prefetch_flag("0"));
    for (std::optional<std::string_view> value : {std::optional<std::string_view>(), std::optional<std::string_view>(""), std::optional<std::string_view>("00"), std::optional<std::string_view>(" 0"), std::optional<std::string_view>("false"), std::optional<std::string_view>("1")})
        EXPECT_TRUE(prefetch_flag(value)) << value.value_or("(unset)");
}

TEST(InstalledArtFolder, NeedsAnIndexFileInsideTheArtFolder)
{
    auto root = std::filesystem::temp_directory_path() / ("cv-art-folder-" + std::to_string(::getpid()));
    std::filesystem::remove_all(root);

    std::filesystem::create_directories(root / "art");
    EXPECT_FALSE(installed_art_folder(root)) << "an art folder alone";

    std::filesystem::create_directories(root / "art" / "index.json");
    EXPECT_FALSE(installed_art_folder(root)) << "index.json as a folder";

    std::filesystem::remove(root / "art" / "index.json");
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
    std::vector<Case> cases{
        {0, true, {}},
        {2, true, {1000, 2000}},
        {3, false, {1000, 2000}},
        {5, false, {1000, 2000}},
    };
    for (const auto& c : cases) {
        int attempts = 0;
        std::vector<int> waits;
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
        EXPECT_EQ(attempts, std::min(c.failures + 1, 3));
        if (!c.opened)
            EXPECT_EQ(result.error().message, "attempt 3");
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
