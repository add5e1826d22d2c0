// The art store through cv-serve, against a fake live server that publishes art made here.

#include "art/art_paths.h"
#include "base/sha256.h"
#include "base/whole_file.h"
#include "net/live_request.h"
#include "tests/art/art_fixture.h"
#include "tests/fakes/serve_process.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <future>
#include <set>
#include <thread>

using namespace cv;
using cv::test::ArtFile;
using cv::test::ArtPack;
using cv::test::FakeLiveServer;
using cv::test::ServeProcess;
using cv::test::TempFolder;
namespace fs = std::filesystem;

namespace {

// The twelve hex digits in a name are fixed text that nothing here derives from the bytes; the
// index gets its hash from the bytes themselves. What matters is the form: the chars path counts
// as a hashed name, while the theme path has no digits and is a plain name, and the store treats
// the two differently.
const ArtFile chars{"/art/chars.3f9a0c1d2e4b.json", R"({"chars":["mage","bard"]})"};
const ArtFile theme{"/art/music/theme.ogg", test::made_bytes("theme", 20'000)};
// The two door files have different digits but the same audio stem, "/art/sfx/door", which is what
// makes them twins of one sound.
const ArtFile door_ogg{"/art/sfx/door.0a1b2c3d4e5f.ogg", test::made_bytes("door ogg", 3000)};
const ArtFile door_mp3{"/art/sfx/door.f5e4d3c2b1a0.mp3", test::made_bytes("door mp3", 3000)};

struct Answer {
    int status = 0;
    std::string body;
    std::string source;
    std::string cache_control;
};

Answer get(const ServeProcess& serve, const std::string& path)
{
    auto result = serve.client().Get(path);
    // A request that got no response gives status 0 and empty texts, so a test fails on a plain
    // comparison instead of reading through an empty result.
    if (!result)
        return {};
    // A header that is not in the response comes back as an empty string, so an empty source means
    // the answer did not carry the header.
    return {result->status, result->body, result->get_header_value("X-CV-Art-Source"),
        result->get_header_value("Cache-Control")};
}

// The finished blobs: the prefetch's temporary files do not count.
std::set<std::string> blob_names(const fs::path& data)
{
    std::set<std::string> names;
    std::error_code error;
    // With the error_code overload a folder that cannot be opened gives an empty range, so a
    // missing "blobs" folder reads as no blobs.
    for (const auto& entry : fs::directory_iterator(data / "cache" / "art" / "blobs", error)) {
        auto name = entry.path().filename().string();
        if (is_hash_text(name))
            names.insert(name);
    }
    return names;
}

// After the first refresh: until every blob of its prefetch list was fetched or failed.
bool wait_for_prefetch(const ServeProcess& serve)
{
    // The loop below takes equal counts as finished, zero and zero included, so it must not start
    // before the index is live.
    if (!serve.wait_for_errors("[cv-desktop] art index: Live\n"))
        return false;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (;;) {
        auto stats = serve.client().Get("/__desktop/stats");
        if (stats && stats->status == 200) {
            // The auto copies the object out of the parsed document, which is a temporary that
            // dies at the end of this statement.
            auto prefetch = nlohmann::json::parse(stats->body)["art"]["prefetch"];
            if (prefetch["done"] == prefetch["pending"])
                return true;
        }
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// With prefetching off, the sources and request counts come only from the requests the test makes
// itself; with it on, the store fills before the test asks for anything.
std::map<std::string, std::string> prefetching(bool on)
{
    return {{"CV_DESKTOP_PREFETCH", on ? "1" : "0"}};
}

} // namespace

// Two runs share one data folder. The first fills it from a live server, and the inner block then
// ends both the process and the server, so the second run has only the folder to serve from.
TEST(ArtEndToEnd, FirstStartDownloadsAndARestartWithoutTheServerStillServes)
{
    TempFolder folder;
    auto data = folder.path() / "data";
    {
        // The order of these three matters: the routes keep a pointer to the pack, so the pack
        // must be destroyed after the server, and the process that talks to the server goes first.
        ArtPack pack;
        pack.publish({chars, theme}, "pack-1");
        FakeLiveServer live(pack.routes());
        ServeProcess serve(CV_SERVE_PROGRAM, live.origin(), data, prefetching(false));
        ASSERT_TRUE(serve.wait_for_errors("[cv-desktop] art index: Live\n")) << serve.errors();

        auto first = get(serve, chars.path);
        EXPECT_EQ(first.status, 200);
        EXPECT_EQ(first.body, chars.bytes);
        EXPECT_EQ(first.source, "network");
        // A hashed name gets other digits when its content changes, so a client may keep it for a
        // year: 365 * 24 * 3600 = 31536000 seconds.
        EXPECT_EQ(first.cache_control, "public, max-age=31536000, immutable");
        auto again = get(serve, chars.path);
        EXPECT_EQ(again.source, "cache");
        auto plain = get(serve, theme.path);
        EXPECT_EQ(plain.status, 200);
        EXPECT_EQ(plain.body, theme.bytes);
        // A plain name can stand for other bytes in the next pack, so the client has to ask again
        // before it uses its copy.
        EXPECT_EQ(plain.cache_control, "no-cache");
        EXPECT_EQ(pack.requests(chars.path), 1u);
        EXPECT_EQ(read_whole_file(data / "cache" / "art" / "index.json", live_body_limit), pack.index_body());
        // Blobs are filed under the SHA-256 of their content, not under their path.
        EXPECT_EQ(blob_names(data), (std::set<std::string>{sha256_hex(chars.bytes), sha256_hex(theme.bytes)}));

        auto info = nlohmann::json::parse(get(serve, "/__desktop/info").body);
        EXPECT_EQ(info["artIndex"], "pack-1");
        EXPECT_EQ(info["bundled"], 0);
        auto art = nlohmann::json::parse(get(serve, "/__desktop/stats").body)["art"];
        // The two downloads are the first request for chars and the one for theme: 25 + 20000 =
        // 20025 bytes. The repeated request for chars is the single file counted under "cache".
        EXPECT_EQ(art["network"], nlohmann::json::parse(R"({"bytes":)" + std::to_string(chars.bytes.size() + theme.bytes.size()) + R"(,"files":2})"));
        EXPECT_EQ(art["cache"]["files"], 1);
        EXPECT_EQ(art["kept"]["files"], 2);
        EXPECT_EQ(art["index"]["state"], "Live");
    }

    ServeProcess offline(CV_SERVE_PROGRAM, test::unreachable_origin(), data, prefetching(false));
    ASSERT_TRUE(offline.wait_for_errors("[cv-desktop] art index: Offline\n")) << offline.errors();
    // A hashed name needs no live index; the index and the blob kept from the first run are
    // enough.
    auto hashed = get(offline, chars.path);
    EXPECT_EQ(hashed.status, 200);
    EXPECT_EQ(hashed.body, chars.bytes);
    EXPECT_EQ(hashed.source, "cache");
    // A plain name is not the store's while the index is not live, but its blob stands in
    // when the forwarding fails.
    auto plain = get(offline, theme.path);
    EXPECT_EQ(plain.status, 200);
    EXPECT_EQ(plain.body, theme.bytes);
    EXPECT_EQ(plain.source, "cache");
}

// The pack and the server outlive both runs, so the second run meets the same origin with a
// changed index. Of the three blobs the first run stored, only chars is still named by "pack-2";
// the old theme and the Ogg door must go, and the new theme comes in.
TEST(ArtEndToEnd, AChangedIndexRemovesTheBlobsNoIndexNamesAnyMore)
{
    TempFolder folder;
    auto data = folder.path() / "data";
    ArtPack pack;
    pack.publish({chars, theme, door_ogg, door_mp3}, "pack-1");
    FakeLiveServer live(pack.routes());
    {
        ServeProcess serve(CV_SERVE_PROGRAM, live.origin(), data, prefetching(true));
        ASSERT_TRUE(wait_for_prefetch(serve)) << serve.errors();
        // The MP3 twin of an Ogg file is not fetched ahead.
        EXPECT_EQ(blob_names(data),
            (std::set<std::string>{sha256_hex(chars.bytes), sha256_hex(theme.bytes), sha256_hex(door_ogg.bytes)}));
        // Counting requests shows more than the missing blob does: the MP3 was not even asked for.
        EXPECT_EQ(pack.requests(door_mp3.path), 0u);
    }

    // The path stays and the bytes change, so the index maps the same path to a new hash and the
    // old blob loses its last name.
    const ArtFile new_theme{theme.path, test::made_bytes("theme 2", 20'000)};
    pack.publish({chars, new_theme}, "pack-2");
    ServeProcess serve(CV_SERVE_PROGRAM, live.origin(), data, prefetching(true));
    ASSERT_TRUE(wait_for_prefetch(serve)) << serve.errors();
    EXPECT_EQ(blob_names(data), (std::set<std::string>{sha256_hex(chars.bytes), sha256_hex(new_theme.bytes)}));
    EXPECT_EQ(read_whole_file(data / "cache" / "art" / "index.json", live_body_limit), pack.index_body());
    auto answer = get(serve, theme.path);
    EXPECT_EQ(answer.body, new_theme.bytes);
    // The prefetch had already stored the new theme, so even the first request for it is answered
    // from disk.
    EXPECT_EQ(answer.source, "cache");
}

TEST(ArtEndToEnd, ATamperedBlobOnTheServerIsAnErrorAndNeverStored)
{
    TempFolder folder;
    auto data = folder.path() / "data";
    ArtPack pack;
    pack.publish({chars, theme}, "pack-1");
    // This has to come after publish, which resets the bodies. The index keeps the hashes of the
    // original bytes, and only what the server sends changes.
    pack.set_file_body(chars.path, R"({"chars":["rogue"]})");
    // The replacement is also 20,000 bytes long, so its size gives nothing away and only the hash
    // can tell the two apart.
    pack.set_file_body(theme.path, test::made_bytes("other theme", 20'000));
    FakeLiveServer live(pack.routes());
    ServeProcess serve(CV_SERVE_PROGRAM, live.origin(), data, prefetching(true));
    ASSERT_TRUE(serve.wait_for_errors("[cv-desktop] art index: Live\n")) << serve.errors();

    auto answer = get(serve, chars.path);
    EXPECT_EQ(answer.status, 502);
    EXPECT_EQ(answer.body, chars.path + ": the download does not match the art index");
    EXPECT_EQ(answer.source, "");
    EXPECT_NE(get(serve, theme.path).status, 200);
    EXPECT_TRUE(blob_names(data).empty());
}

TEST(ArtEndToEnd, TwoSimultaneousRequestsMakeOneDownload)
{
    TempFolder folder;
    auto data = folder.path() / "data";
    ArtPack pack;
    pack.publish({chars}, "pack-1");
    FakeLiveServer live(pack.routes());
    ServeProcess serve(CV_SERVE_PROGRAM, live.origin(), data, prefetching(false));
    ASSERT_TRUE(serve.wait_for_errors("[cv-desktop] art index: Live\n")) << serve.errors();

    pack.hold_downloads(true);
    auto first = std::async(std::launch::async, [&] { return get(serve, chars.path); });
    // The first download must be at the server before the second request starts, or the two might
    // not overlap at all.
    ASSERT_TRUE(live.wait_for_held(1, std::chrono::seconds(10)));
    auto second = std::async(std::launch::async, [&] { return get(serve, chars.path); });
    // This wait is expected to run out: for half a second no second download may show up at the
    // server.
    EXPECT_FALSE(live.wait_for_held(2, std::chrono::milliseconds(500)));
    live.let_go(1);
    // A multiset keeps both answers even when they are equal, so two "network" answers would not
    // shrink to one and the comparison would fail.
    std::multiset<std::string> sources{first.get().source, second.get().source};
    EXPECT_EQ(sources, (std::multiset<std::string>{"cache", "network"}));
    EXPECT_EQ(pack.requests(chars.path), 1u);
}

// Three runs use one data folder: the first stores the blob, the second finds it grown to a huge
// size, and the third finds the "blobs" folder replaced by a link.
TEST(ArtEndToEnd, AHugeBlobIsDamagedAndALinkedBlobsFolderIsLeftAlone)
{
    TempFolder folder;
    auto data = folder.path() / "data";
    auto blobs = data / "cache" / "art" / "blobs";
    ArtPack pack;
    pack.publish({chars}, "pack-1");
    FakeLiveServer live(pack.routes());
    {
        ServeProcess serve(CV_SERVE_PROGRAM, live.origin(), data, prefetching(true));
        ASSERT_TRUE(wait_for_prefetch(serve)) << serve.errors();
    }
    auto hash = sha256_hex(chars.bytes);
    ASSERT_EQ(blob_names(data), std::set<std::string>{hash});
    // 200ull << 30 is 200 GiB, far more than should be read into memory just to find that a hash
    // is wrong. The name still has the right form, so only the file itself shows the damage.
    fs::resize_file(blobs / hash, 200ull << 30);
    {
        // Prefetching is off so that the request below is what meets the damaged blob and has to
        // download it again.
        ServeProcess serve(CV_SERVE_PROGRAM, live.origin(), data, prefetching(false));
        ASSERT_TRUE(serve.wait_for_errors("[cv-desktop] art index: Live\n")) << serve.errors();
        auto answer = get(serve, chars.path);
        EXPECT_EQ(answer.status, 200);
        EXPECT_EQ(answer.body, chars.bytes);
        EXPECT_EQ(answer.source, "network");
        EXPECT_NE(serve.errors().find("[cv-desktop] art: damaged kept blob " + hash + " deleted\n"), std::string::npos) << serve.errors();
        EXPECT_EQ(fs::file_size(blobs / hash), chars.bytes.size());
    }

    auto elsewhere = folder.path() / "elsewhere";
    // The real folder moves away and a link takes its place. The valid blob and a foreign file
    // both lie behind the link, so reading through it would answer "cache", and clearing through
    // it would delete "notes.txt".
    fs::rename(blobs, elsewhere);
    cv::test::write_file(elsewhere / "notes.txt", "mine");
    fs::create_directory_symlink(elsewhere, blobs);
    ServeProcess serve(CV_SERVE_PROGRAM, live.origin(), data, prefetching(true));
    ASSERT_TRUE(wait_for_prefetch(serve)) << serve.errors();
    // The blob can be reached through the link, yet the answer comes from the network: the store
    // does not use a linked folder.
    EXPECT_EQ(get(serve, chars.path).source, "network");
    EXPECT_EQ(read_whole_file(elsewhere / "notes.txt", live_body_limit), "mine");
    EXPECT_EQ(read_whole_file(elsewhere / hash, live_body_limit), chars.bytes);
    EXPECT_TRUE(fs::is_symlink(blobs));
}
