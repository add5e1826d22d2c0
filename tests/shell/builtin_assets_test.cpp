/*
 * Compares the assets built into the program with the files of the web build folder, and checks
 * what given paths resolve to. `web_build_files` reads that folder into a map with the same keys
 * as the table, so the first test can walk both side by side. The other two go through
 * `resolve_asset` and use `lookup_asset` for the exact bytes expected.
 */
#include "shell/embedded_assets.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

namespace cv {
namespace {

std::map<std::string, std::string> web_build_files()
{
    std::map<std::string, std::string> files;
    const std::filesystem::path root = CV_WEB_DIST_DIR;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file())
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The generic form uses `/` on any platform: `assets/main.js` under the root becomes
        // `/assets/main.js`.
        files["/" + entry.path().lexically_relative(root).generic_string()] = std::move(bytes);
    }
    return files;
}

TEST(BuiltinAssets, HoldEveryFileOfTheWebBuildUnchangedInKeyOrder)
{
    auto table = builtin_asset_table();
    auto files = web_build_files();
    // The test must stop on unequal sizes, as the loop moves `file` along with `i` and a longer
    // table would take it past the map's end.
    ASSERT_EQ(table.size(), files.size());
    auto file = files.begin();
    for (size_t i = 0; i < table.size(); ++i, ++file) {
        // Strictly rising keys also rule out duplicates.
        if (i > 0) {
            EXPECT_LT(table[i - 1].key, table[i].key);
        }
        EXPECT_EQ(table[i].key, file->first);
        EXPECT_EQ(lookup_asset(table[i].key), file->second) << table[i].key;
    }
}

TEST(BuiltinAssets, ServeTheIndexPageAsHtml)
{
    // An unknown path gets the index page too, even with a `.js` ending.
    for (auto path : {"/", "", "/index.html", "/assets/no-such-file.js"}) {
        auto file = resolve_asset(path);
        ASSERT_TRUE(file.has_value()) << path;
        EXPECT_EQ(file->mime_type, "text/html") << path;
        EXPECT_EQ(file->bytes, lookup_asset("/index.html")) << path;
        EXPECT_NE(file->bytes.find("Corvantis"), std::string::npos) << path;
    }
    auto build = resolve_asset("/build.json");
    ASSERT_TRUE(build.has_value());
    EXPECT_EQ(build->mime_type, "application/json");
}

TEST(BuiltinAssets, HoldTheContentPagesTheirStyleSheetsAndTheChangeLog)
{
    const std::pair<const char*, const char*> files[] = {
        {"/whats-new", "/whats-new.html"},
        {"/how-to-play", "/how-to-play.html"},
        {"/guide-start", "/guide-start.html"},
        {"/whats-new.json", "/whats-new.json"},
        {"/whats-new.css", "/whats-new.css"},
        {"/how-to-play.css", "/how-to-play.css"},
        {"/guides.css", "/guides.css"},
    };
    for (auto [path, key] : files) {
        auto file = resolve_asset(path);
        ASSERT_TRUE(file.has_value()) << path;
        // A missing page would be answered with the index page, so having a value proves little;
        // the bytes must be those of the named file and differ from the index.
        EXPECT_EQ(file->bytes, lookup_asset(key)) << path;
        EXPECT_NE(file->bytes, lookup_asset("/index.html")) << path;
    }
    EXPECT_EQ(resolve_asset("/whats-new")->mime_type, "text/html");
    EXPECT_EQ(resolve_asset("/whats-new.json")->mime_type, "application/json");
    EXPECT_EQ(resolve_asset("/guides.css")->mime_type, "text/css");
}

} // namespace
} // namespace cv
