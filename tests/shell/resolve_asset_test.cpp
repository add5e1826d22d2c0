/*
 * Checks how a request path is turned into an embedded file with its MIME type, using small tables
 * of brotli-compressed entries built in memory. resolve_asset is given a table and a raw path and
 * is expected to try several keys before falling back to the index page; lookup_asset is asked for
 * one exact key. The later tests put damaged streams into the table to show that such an entry
 * behaves as if it were not there.
 */
#include "shell/embedded_assets.h"
#include "tests/shell/brotli_fixture.h"

#include <gtest/gtest.h>

namespace cv {
namespace {

using namespace std::string_view_literals;

constexpr std::string_view index_page = "<!doctype html>\n<html><body>index</body></html>\n";
constexpr std::string_view guide_page = "<!doctype html>\n<html><body>guide</body></html>\n";
constexpr std::string_view how_to_play_page = "<!doctype html>\n<html><body>how</body></html>\n";
constexpr std::string_view main_script = "import './dom.js';\nconsole.log('main');\n";
constexpr std::string_view manifest = "{\"name\":\"Corvantis\",\"display\":\"standalone\"}";
constexpr std::string_view licence = "Copyright the Inter authors.\nSIL Open Font License 1.1\n";
// The sv suffix takes the length from the literal itself. Without it the view would end at the
// first zero byte and hold just "wOF2".
constexpr std::string_view font = "wOF2\0\1\0\0\0\0\x12\x34 font bytes"sv;

// The large entry crosses many 4096-byte working buffers both ways.
std::string large_script()
{
    std::string text;
    // The fixed seed and the wrapping 32-bit arithmetic give the same text on every run. The
    // changing numbers (0 to 4095 for the name, 0 to 976 for the value) keep it from compressing
    // down to almost nothing.
    uint32_t state = 12345;
    while (text.size() < 100000) {
        state = state * 1103515245 + 12345;
        text += "const v" + std::to_string(state >> 20) + " = " + std::to_string(state % 977) + ";\n";
    }
    return text;
}

class ResolveAsset : public testing::Test {
protected:
    void SetUp() override
    {
        // The keys go in by ascending byte order: "OFL" stands before "inter" because capitals
        // sort lower, and the key that starts with \xEF after its slash comes last.
        assets_.add("/assets/main-CGbWuEgT.js", main_script);
        assets_.add("/build.json", "{\"version\":\"0.2.26\"}");
        assets_.add("/caf\xC3\xA9.txt", "accented");
        assets_.add("/guide/index.html", guide_page);
        assets_.add("/how-to-play.html", how_to_play_page);
        assets_.add("/index.html", index_page);
        assets_.add("/manifest.webmanifest", manifest);
        assets_.add("/share/OFL-Inter.txt", licence);
        assets_.add("/share/inter-400.woff2", font);
        assets_.add("/\xEF\xBF\xBD.txt", "replaced");
    }

    void expect_file(std::string_view path, std::string_view bytes, std::string_view mime_type)
    {
        auto file = resolve_asset(assets_.table(), path);
        // A fatal failure returns from this helper alone, before the empty optional is read, so
        // the caller's loop still goes on to its next path.
        ASSERT_TRUE(file.has_value()) << "path \"" << path << "\"";
        EXPECT_EQ(file->bytes, bytes) << "path \"" << path << "\"";
        EXPECT_EQ(file->mime_type, mime_type) << "path \"" << path << "\"";
    }

    TestAssetTable assets_;
};

TEST_F(ResolveAsset, TriesThePathThenHtmlThenIndexInTheFolderThenTheIndexPage)
{
    struct Case {
        std::string_view path;
        std::string_view bytes;
        std::string_view mime_type;
    };
    // "/how-to-play" has no entry of its own and is found with ".html" added; "/guide" fails both
    // ways and is found as "/guide/index.html". A missing script gets the index page, and with it
    // text/html, not the type its own extension would suggest.
    const Case cases[] = {
        {"/", index_page, "text/html"},
        {"", index_page, "text/html"},
        {"/index.html", index_page, "text/html"},
        {"/assets/main-CGbWuEgT.js", main_script, "text/javascript"},
        {"assets/main-CGbWuEgT.js", main_script, "text/javascript"},
        {"/build.json", "{\"version\":\"0.2.26\"}", "application/json"},
        {"/how-to-play", how_to_play_page, "text/html"},
        {"/how-to-play/", how_to_play_page, "text/html"},
        {"/guide", guide_page, "text/html"},
        {"/guide/", guide_page, "text/html"},
        {"/assets/missing-AAAAAAAA.js", index_page, "text/html"},
        {"/no/such/page", index_page, "text/html"},
        {"/manifest.webmanifest", manifest, "text/html"},
        {"/share/OFL-Inter.txt", licence, "text/plain"},
        {"/share/inter-400.woff2", font, "application/font-woff"},
    };
    for (const auto& c : cases)
        expect_file(c.path, c.bytes, c.mime_type);
}

TEST_F(ResolveAsset, PercentEncodedSeparatorsFindTheSameEntry)
{
    for (auto path : {"/assets%2Fmain-CGbWuEgT.js", "%2Fassets%2fmain-CGbWuEgT.js",
                      "/assets%5Cmain-CGbWuEgT.js", "/assets\\main-CGbWuEgT.js",
                      "//assets//main-CGbWuEgT.js", "/assets/./main-CGbWuEgT.js",
                      "/assets/main-CGbWuEgT%2Ejs"})
        expect_file(path, main_script, "text/javascript");
    expect_file("/caf%C3%A9.txt", "accented", "text/plain");
    // %FF is not valid UTF-8 and decodes to U+FFFD, whose three bytes are exactly the name of this
    // entry.
    expect_file("/%FF.txt", "replaced", "text/plain");
}

TEST_F(ResolveAsset, ParentComponentsAreNeverFoldedAway)
{
    // "/build.json" exists in the table, so a resolver that folded ".." away would return its JSON
    // here. Getting the index page shows that the path matched nothing.
    for (auto path : {"/assets/../build.json", "/assets/%2E%2E/build.json", "/assets%2F..%2Fbuild.json",
                      "/../build.json", "/..\\build.json", "/share/../../index.html/..",
                      "/%2e%2e%5cbuild.json"})
        expect_file(path, index_page, "text/html");
}

TEST(ResolveAssetLarge, DecompressesAcrossWorkingBuffersAndAgainOnEveryCall)
{
    std::string expected = large_script();
    TestAssetTable assets;
    assets.add("/assets/banners-BCN3Pj0F.js", expected);
    assets.add("/index.html", index_page);
    auto first = resolve_asset(assets.table(), "/assets/banners-BCN3Pj0F.js");
    auto second = resolve_asset(assets.table(), "/assets/banners-BCN3Pj0F.js");
    ASSERT_TRUE(first && second);
    // More than 12288 compressed bytes means that the input, like the output, cannot fit in one
    // 4096-byte buffer.
    EXPECT_GT(assets.table()[0].compressed.size(), 3 * 4096u);
    EXPECT_EQ(first->bytes, expected);
    EXPECT_EQ(second->bytes, expected);
    // Both results are alive at this point, so different addresses prove that each call filled a
    // buffer of its own.
    EXPECT_NE(first->bytes.data(), second->bytes.data());
    EXPECT_EQ(first->mime_type, "text/javascript");
}

TEST(ResolveAssetDamaged, ADamagedEntryCountsAsAbsent)
{
    std::string page(how_to_play_page);
    std::string stream = brotli_compress(page).value();
    TestAssetTable assets;
    // Four kinds of damage: a stream cut in half, no bytes at all, bytes that are not brotli, and
    // a complete stream with extra bytes after it. The last one would yield the right page if the
    // decoder ignored what follows the end.
    assets.add_compressed("/cut.html", stream.substr(0, stream.size() / 2));
    assets.add_compressed("/empty.html", "");
    assets.add_compressed("/garbage.html", "this is not a brotli stream at all");
    assets.add_compressed("/how-to-play.html", stream + "trailing");
    assets.add("/index.html", index_page);
    // The exact lookup is checked first, so that the index page seen below is known to come from
    // the fallback.
    for (auto key : {"/cut.html", "/empty.html", "/garbage.html", "/how-to-play.html"})
        EXPECT_FALSE(lookup_asset(assets.table(), key).has_value()) << key;
    for (auto path : {"/cut", "/cut.html", "/empty", "/garbage", "/how-to-play", "/how-to-play.html"}) {
        auto file = resolve_asset(assets.table(), path);
        ASSERT_TRUE(file.has_value()) << path;
        EXPECT_EQ(file->bytes, index_page) << path;
    }
    EXPECT_EQ(lookup_asset(assets.table(), "/index.html"), std::string(index_page));
}

TEST(ResolveAssetDamaged, NothingWhenTheIndexPageIsMissingOrDamaged)
{
    TestAssetTable damaged;
    damaged.add("/build.json", "{}");
    damaged.add_compressed("/index.html", "\xFF\xFF\xFF\xFF");
    TestAssetTable missing;
    missing.add("/build.json", "{}");
    // The third table has no entries. With no index page to fall back on, the result is empty even
    // for "/".
    for (auto table : {damaged.table(), missing.table(), EmbeddedAssetTable()}) {
        for (auto path : {"/", "", "/index.html", "/no/such/page"})
            EXPECT_FALSE(resolve_asset(table, path).has_value()) << path;
    }
    // A damaged index page does not affect paths that have a good entry of their own.
    EXPECT_TRUE(resolve_asset(damaged.table(), "/build.json").has_value());
}

} // namespace
} // namespace cv
