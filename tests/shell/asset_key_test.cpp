/*
 * Checks how a requested path becomes the key of an embedded asset: a leading slash, forward
 * slashes only, no empty parts and no slash at the end, except for the root `/`.
 */
#include "shell/embedded_assets.h"

#include <gtest/gtest.h>

namespace cv {
namespace {

struct KeyCase {
    std::string_view candidate;
    std::string_view key;
};

TEST(AssetKey, FollowsWindowsPathRules)
{
    // A `.` part is dropped, except at the start of a path without a leading slash; `..` is kept
    // as it stands, not resolved.
    const KeyCase cases[] = {
        {"index.html", "/index.html"},
        {"assets/main-CGbWuEgT.js", "/assets/main-CGbWuEgT.js"},
        {"assets\\main.js", "/assets/main.js"},
        {"assets//main.js", "/assets/main.js"},
        {"assets\\/\\main.js", "/assets/main.js"},
        {"/assets/main.js", "/assets/main.js"},
        {"assets/./main.js", "/assets/main.js"},
        {"assets/main.js/", "/assets/main.js"},
        {"assets/main.js/.", "/assets/main.js"},
        {"share/", "/share"},
        {"", "/"},
        {"/", "/"},
        {"./index.html", "/./index.html"},
        {"../index.html", "/../index.html"},
        {"assets/../index.html", "/assets/../index.html"},
        {"/./index.html", "/index.html"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(asset_key(c.candidate), c.key) << "candidate \"" << c.candidate << "\"";
}

} // namespace
} // namespace cv
