/*
 * Checks the art blob store against real temporary folders: what opening does to the user folder,
 * which blobs a read accepts, and what gets counted or logged. A test lays out a user and an
 * installed folder with ArtFolders, opens a store over them, calls the read or write functions,
 * then compares returned bytes, files on disk, counters and the exact stderr text. Order matters:
 * FORMAT and index.json take effect at opening and are written first, while a test that writes no
 * FORMAT adds the blobs it wants kept after opening, which would otherwise clear them.
 */
#include "art/art_stats.h"
#include "art/art_store.h"

#include "base/sha256.h"
#include "base/whole_file.h"
#include "net/live_request.h"
#include "records/compact_json.h"
#include "tests/art/art_fixture.h"

#include <gtest/gtest.h>

using namespace cv;
using cv::test::ArtFolders;
using cv::test::write_file;
namespace fs = std::filesystem;

namespace {

// The origin cannot be reached, so any bytes a test gets back must have come from one of the two
// folders.
std::shared_ptr<ArtBlobStore> open_store(const ArtFolders& folders, bool with_installed)
{
    return folders.open(test::unreachable_origin(), with_installed);
}

} // namespace

TEST(ArtStore, FirstStartMakesTheFolderItsFormatAndBlobs)
{
    ArtFolders folders;
    auto store = open_store(folders, false);
    EXPECT_EQ(read_whole_file(folders.user / "FORMAT", live_body_limit), "cv-art-1");
    EXPECT_TRUE(fs::is_directory(folders.user / "blobs"));
    // A freshly opened store is still Pending: a refresh through sync_art_index is what settles
    // the state, and with no index.json on disk there is no live index either.
    EXPECT_EQ(store->state.load(), IndexState::Pending);
    EXPECT_FALSE(live_index(*store));
    // The whole text is compared, so key order, the null id and the zero counters are all pinned.
    // A field added to art_stats has to be added here too.
    EXPECT_EQ(write_compact_json(art_stats(*store)),
        R"({"cache":{"bytes":0,"files":0},"damaged":0,"index":{"id":null,"installedFiles":0,"state":"Pending"},)"
        R"("installed":{"bytes":0,"files":0},"kept":{"bytes":0,"files":0},"network":{"bytes":0,"files":0},)"
        R"("prefetch":{"bytes":0,"done":0,"pending":0}})");
}

// A blob and an index are planted before opening, and both must survive or vanish together. Blanks
// around the format text are ignored, but extra words, another number or an invalid byte clear the
// folder.
TEST(ArtStore, FormatDecidesWhetherTheUserFolderIsKept)
{
    struct Case {
        const char* what;
        std::optional<std::string> format;
        bool kept;
    };
    // The bytes C2 A0 are U+00A0 in UTF-8, so blanks outside ASCII count as blanks too. The byte
    // FF can never occur in UTF-8, which makes the last text invalid rather than merely different.
    const Case cases[] = {
        {"exact", "cv-art-1", true},
        {"with a line end", "cv-art-1\n", true},
        {"with blanks around", " \tcv-art-1\r\n", true},
        {"with a no-break space", "cv-art-1\xc2\xa0", true},
        {"missing", std::nullopt, false},
        {"empty", "", false},
        {"another version", "cv-art-2", false},
        {"another text", "cv-art-1 extra", false},
        {"not UTF-8", "cv-art-1\xff", false},
    };
    for (const auto& c : cases) {
        ArtFolders folders;
        // put_blob takes the bytes to write first and then the text whose hash names the file;
        // equal arguments give an intact blob, different ones a damaged blob.
        auto blob = folders.put_blob(folders.user, "kept bytes", "kept bytes");
        write_file(folders.user / "index.json", test::index_json({{"/art/kept.png", "kept bytes"}}, "old"));
        // A missing file and an empty one are separate cases, so nullopt writes nothing while ""
        // still creates FORMAT.
        if (c.format)
            write_file(folders.user / "FORMAT", *c.format);
        auto store = open_store(folders, false);
        EXPECT_EQ(fs::exists(folders.user / "blobs" / blob), c.kept) << c.what;
        EXPECT_EQ(fs::exists(folders.user / "index.json"), c.kept) << c.what;
        EXPECT_EQ(live_index(*store) != nullptr, c.kept) << c.what;
        EXPECT_TRUE(fs::is_directory(folders.user / "blobs")) << c.what;
        // Only a cleared folder must end up with the exact text; a kept one may still hold its
        // surrounding blanks, so it is not compared.
        if (!c.kept) {
            EXPECT_EQ(read_whole_file(folders.user / "FORMAT", live_body_limit), "cv-art-1") << c.what;
        }
    }
}

// No FORMAT is written, so opening has to reset the folder. The reset must remove the link itself,
// not the contents of its target, and then make a real directory in its place.
TEST(ArtStore, AResetNeverFollowsALinkOutOfTheUserFolder)
{
    ArtFolders folders;
    auto outside = folders.temp.path() / "outside";
    write_file(outside / "precious", "keep me");
    fs::create_directories(folders.user);
    fs::create_directory_symlink(outside, folders.user / "blobs");
    open_store(folders, false);
    EXPECT_EQ(read_whole_file(outside / "precious", live_body_limit), "keep me");
    EXPECT_TRUE(fs::is_directory(folders.user / "blobs"));
    // is_directory follows links and would also pass for the old link, so only this check shows
    // that it was replaced.
    EXPECT_FALSE(fs::is_symlink(folders.user / "blobs"));
}

// Both indexes name /art/a.png with different content, so the hash found there tells which index
// was used. The installed one must keep its own two entries instead of being merged or
// overwritten.
TEST(ArtStore, StoredIndexIsLiveAtOnceAndTheInstalledIndexIsKeptApart)
{
    ArtFolders folders;
    write_file(folders.installed / "index.json", test::index_json({{"/art/a.png", "a"}, {"/art/b.png", "b"}}, "bundled-1"));
    write_file(folders.user / "FORMAT", "cv-art-1");
    write_file(folders.user / "index.json", test::index_json({{"/art/a.png", "newer a"}}, "live-3"));
    auto store = open_store(folders, true);
    ASSERT_TRUE(live_index(*store));
    EXPECT_EQ(live_index(*store)->blobs.at("/art/a.png"), sha256_hex("newer a"));
    EXPECT_EQ(store->installed_index.blobs.size(), 2u);
    EXPECT_EQ(art_index_id(*store), "live-3");
    auto stats = art_stats(*store);
    EXPECT_EQ(stats["index"]["installedFiles"], 2);
    EXPECT_EQ(stats["index"]["id"], "live-3");
}

// An empty id means different things in the two indexes: in the installed one it reads as no id,
// while in a live one it is returned as it is and hides "bundled". The live index wins by
// existing, not by having a useful id.
TEST(ArtStore, IndexIdFallsBackToTheInstalledOneOnlyWithoutALiveIndex)
{
    struct Case {
        const char* what;
        std::optional<std::string> installed_id;
        std::optional<std::string> live_id;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {"neither", std::nullopt, std::nullopt, std::nullopt},
        {"installed only", "bundled", std::nullopt, "bundled"},
        {"installed with an empty id", "", std::nullopt, std::nullopt},
        {"live with an empty id wins", "bundled", "", ""},
        {"live", "bundled", "live", "live"},
    };
    for (const auto& c : cases) {
        ArtFolders folders;
        if (c.installed_id)
            write_file(folders.installed / "index.json", test::index_json({}, *c.installed_id));
        write_file(folders.user / "FORMAT", "cv-art-1");
        if (c.live_id)
            write_file(folders.user / "index.json", test::index_json({}, *c.live_id));
        auto store = open_store(folders, c.installed_id.has_value());
        EXPECT_EQ(art_index_id(*store), c.expected) << c.what;
    }
}

TEST(ArtStore, BlobsAreVerifiedOncePerRunAndRoot)
{
    ArtFolders folders;
    auto store = open_store(folders, true);
    // The blob is added after opening because the folder had no FORMAT, and opening would have
    // deleted it.
    auto hash = folders.put_blob(folders.user, "user bytes", "user bytes");
    testing::internal::CaptureStderr();
    EXPECT_EQ(read_verified_blob(*store, ArtRoot::User, hash), "user bytes");
    // Once verified, the file is trusted for the run even when another program changes it.
    write_file(folders.user / "blobs" / hash, "changed afterwards");
    // No index lists this hash, so growing from 10 to 18 bytes breaks no listed size, and the
    // skipped hash check is what lets the new bytes through.
    EXPECT_EQ(read_verified_blob(*store, ArtRoot::User, hash), "changed afterwards");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(store->damaged.load(), 0u);
    // Having verified the hash in the user folder says nothing about the installed root, which has
    // no such file.
    EXPECT_FALSE(read_verified_blob(*store, ArtRoot::Installed, hash));
    EXPECT_FALSE(read_verified_blob(*store, ArtRoot::User, sha256_hex("absent")));
    // A name that is no blob name never reaches the disk, so nothing outside "blobs" goes.
    EXPECT_FALSE(read_verified_blob(*store, ArtRoot::User, "../FORMAT"));
    EXPECT_TRUE(fs::exists(folders.user / "FORMAT"));
}

// The two roots react differently to bytes that do not match their name: the user copy is deleted
// so that it can be fetched again, while the installed copy is left untouched and merely passed
// over.
TEST(ArtStore, TamperedBlobsAreDeletedInTheUserFolderAndReportedInTheInstalledRoot)
{
    ArtFolders folders;
    folders.install({});
    auto store = open_store(folders, true);
    auto user_hash = folders.put_blob(folders.user, "tampered", "original");
    auto installed_hash = folders.put_blob(folders.installed, "tampered too", "installed original");

    testing::internal::CaptureStderr();
    EXPECT_FALSE(read_verified_blob(*store, ArtRoot::User, user_hash));
    // The first read deleted the file, so this one finds nothing and neither logs nor counts.
    EXPECT_FALSE(read_verified_blob(*store, ArtRoot::User, user_hash));
    EXPECT_FALSE(read_verified_blob(*store, ArtRoot::Installed, installed_hash));
    // The installed copy is still there and fails again, which brings the count to 1 for the user
    // blob plus 2 for the installed one, 3 in all. A failed check is not remembered the way a
    // passed one is.
    EXPECT_FALSE(find_local_blob(*store, installed_hash));
    auto log = testing::internal::GetCapturedStderr();

    EXPECT_FALSE(fs::exists(folders.user / "blobs" / user_hash));
    EXPECT_EQ(read_whole_file(folders.installed / "blobs" / installed_hash, live_body_limit), "tampered too");
    EXPECT_EQ(log,
        "[cv-desktop] art: damaged kept blob " + user_hash + " deleted\n" +
        "[cv-desktop] art: damaged installed blob " + installed_hash + " skipped\n" +
        "[cv-desktop] art: damaged installed blob " + installed_hash + " skipped\n");
    EXPECT_EQ(store->damaged.load(), 3u);
    EXPECT_EQ(art_stats(*store)["damaged"], 3);
}

TEST(ArtStore, LocalBlobsComeFromTheInstalledRootFirst)
{
    ArtFolders folders;
    folders.install({});
    auto store = open_store(folders, true);
    auto both = folders.put_blob(folders.installed, "in both", "in both");
    folders.put_blob(folders.user, "in both", "in both");
    auto user_only = folders.put_blob(folders.user, "user only", "user only");
    // The installed file holds "bad" under the hash of "good copy", so the search has to go on to
    // the user folder instead of stopping at the first file with the right name.
    auto damaged_installed = folders.put_blob(folders.installed, "bad", "good copy");
    folders.put_blob(folders.user, "good copy", "good copy");

    testing::internal::CaptureStderr();
    auto found = find_local_blob(*store, both);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->source, ArtSource::Installed);
    found = find_local_blob(*store, user_only);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->source, ArtSource::Cache);
    found = find_local_blob(*store, damaged_installed);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->source, ArtSource::Cache);
    EXPECT_EQ(found->bytes, "good copy");
    testing::internal::GetCapturedStderr();

    // This name has the right length but upper-case digits, and blob names are lower-case only.
    EXPECT_FALSE(find_local_blob(*store, std::string(64, 'A')));
    EXPECT_FALSE(find_local_blob(*store, "../../etc/passwd"));
    // Finding a blob is not the same as serving it: the hits above must leave the handed-out
    // counters at zero.
    EXPECT_EQ(store->handed_out[0].files.load() + store->handed_out[1].files.load(), 0u);
}

// blob_present does not hash anything, so the file holding "x" under the hash of "y" still counts
// as present. A caller that needs the bytes must go through a verifying read.
TEST(ArtStore, PresenceIsExistenceInEitherRoot)
{
    ArtFolders folders;
    folders.install({});
    auto store = open_store(folders, true);
    auto installed = folders.put_blob(folders.installed, "i", "i");
    auto damaged = folders.put_blob(folders.user, "x", "y");
    EXPECT_TRUE(blob_present(*store, installed));
    EXPECT_TRUE(blob_present(*store, damaged));
    EXPECT_FALSE(blob_present(*store, sha256_hex("nowhere")));
    EXPECT_FALSE(blob_present(*store, installed.substr(1)));
}

TEST(ArtStore, StoreBlobWritesOnlyUnderABlobName)
{
    ArtFolders folders;
    auto store = open_store(folders, false);
    auto hash = sha256_hex("fresh");
    store_blob(*store, hash, "fresh");
    EXPECT_EQ(read_whole_file(folders.user / "blobs" / hash, live_body_limit), "fresh");
    // These names are one digit short, climbing and upper-case. From inside "blobs" the second
    // would land on the store's own FORMAT file, hence the check on its text below.
    for (const auto& bad : {hash.substr(1), std::string("../FORMAT"), std::string(64, 'F')})
        store_blob(*store, bad, "nope");
    EXPECT_EQ(read_whole_file(folders.user / "FORMAT", live_body_limit), "cv-art-1");
    // Counting every entry, whatever its name, also shows that storing left no temporary file
    // behind.
    size_t files = 0;
    for (const auto& entry : fs::directory_iterator(folders.user / "blobs")) {
        (void)entry;
        ++files;
    }
    EXPECT_EQ(files, 1u);
    auto kept = art_stats(*store)["kept"];
    EXPECT_EQ(kept["files"], 1);
    EXPECT_EQ(kept["bytes"], 5);
}

// Each stray fails one condition: a suffix after the hash, a name that is no hash, and a proper
// blob name that belongs to a folder. Only the 5-byte regular file may be counted.
TEST(ArtStore, KeptCountsOnlyFilesNamedAsBlobs)
{
    ArtFolders folders;
    auto store = open_store(folders, false);
    folders.put_blob(folders.user, "12345", "12345");
    write_file(folders.user / "blobs" / (sha256_hex("x") + ".tmp1234"), "stray");
    write_file(folders.user / "blobs" / "README", "stray");
    fs::create_directory(folders.user / "blobs" / sha256_hex("folder"));
    auto kept = art_stats(*store)["kept"];
    EXPECT_EQ(kept["files"], 1);
    EXPECT_EQ(kept["bytes"], 5);
}

// The size is judged before the content is read: a listed blob may not exceed the size in its
// index, an unlisted one may not exceed live_body_limit. Without that limit the 200 GB cases would
// try to load the whole file just to hash it.
TEST(ArtStore, ABlobFileLargerThanItsBlobCanBeIsDamagedAndNeverReadWhole)
{
    constexpr uint64_t huge = 200ull << 30;
    struct Case {
        const char* what;
        ArtRoot root;
        bool listed;
        uint64_t size;
        bool damaged;
    };
    // The content is 10 bytes long, so a file of 10 passes and one of 11 is already damaged.
    const Case cases[] = {
        {"200 GB in the user folder, listed with its size", ArtRoot::User, true, huge, true},
        {"200 GB in the installed root", ArtRoot::Installed, true, huge, true},
        {"one byte over the listed size", ArtRoot::User, true, 11, true},
        {"exactly the listed size", ArtRoot::User, true, 10, false},
        {"unlisted, over the link's cap", ArtRoot::User, false, live_body_limit + 1, true},
    };
    for (const auto& c : cases) {
        ArtFolders folders;
        const std::string content = "ten bytes!";
        folders.install({{"/art/installed.png", content}});
        write_file(folders.user / "FORMAT", "cv-art-1");
        if (c.listed)
            write_file(folders.user / "index.json", test::index_json({{"/art/a.png", content}}, "live"));
        // install has written an index naming the same content, so the installed root is opened
        // only where a case needs it; otherwise the unlisted case would not be unlisted.
        auto store = open_store(folders, c.root == ArtRoot::Installed);
        auto root = c.root == ArtRoot::User ? folders.user : folders.installed;
        auto hash = folders.put_blob(root, content, content);
        // The blob starts out intact and only its length is changed. On file systems with sparse
        // files the huge sizes take up almost no room.
        fs::resize_file(root / "blobs" / hash, c.size);

        testing::internal::CaptureStderr();
        auto bytes = read_verified_blob(*store, c.root, hash);
        auto log = testing::internal::GetCapturedStderr();
        bool user = c.root == ArtRoot::User;
        EXPECT_EQ(fs::exists(root / "blobs" / hash), !(c.damaged && user)) << c.what;
        EXPECT_EQ(store->damaged.load(), c.damaged ? 1u : 0u) << c.what;
        if (!c.damaged) {
            EXPECT_EQ(bytes, content) << c.what;
            continue;
        }
        EXPECT_FALSE(bytes) << c.what;
        EXPECT_EQ(log, "[cv-desktop] art: damaged " + std::string(user ? "kept" : "installed") + " blob " + hash +
            (user ? " deleted\n" : " skipped\n")) << c.what;
    }
}

// Passing the hash check once spares a blob further hashing, but not the size check. The limit has
// to be applied on each read, since the file can grow between two of them.
TEST(ArtStore, AVerifiedBlobThatGrowsPastItsSizeIsDamaged)
{
    ArtFolders folders;
    write_file(folders.user / "FORMAT", "cv-art-1");
    write_file(folders.user / "index.json", test::index_json({{"/art/a.png", "ten bytes!"}}, "live"));
    auto store = open_store(folders, false);
    auto hash = folders.put_blob(folders.user, "ten bytes!", "ten bytes!");
    EXPECT_EQ(read_verified_blob(*store, ArtRoot::User, hash), "ten bytes!");
    fs::resize_file(folders.user / "blobs" / hash, 200ull << 30);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(read_verified_blob(*store, ArtRoot::User, hash));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "[cv-desktop] art: damaged kept blob " + hash + " deleted\n");
    EXPECT_FALSE(fs::exists(folders.user / "blobs" / hash));
}

TEST(ArtStore, ALinkedBlobsFolderOrBlobIsNeverReadCountedOrWrittenThrough)
{
    const std::string content = "outside bytes";
    auto hash = sha256_hex(content);
    for (bool folder_is_link : {true, false}) {
        SCOPED_TRACE(folder_is_link ? "blobs is a link" : "a blob is a link");
        ArtFolders folders;
        auto outside = folders.temp.path() / "outside";
        // The target has the right name and the right bytes, so a hash check alone would accept
        // it; the refusals below can only come from the link.
        write_file(outside / hash, content);
        // With a valid FORMAT the folder is kept at opening, so the planted link is still there
        // when the reads begin.
        write_file(folders.user / "FORMAT", "cv-art-1");
        if (folder_is_link) {
            fs::create_directory_symlink(outside, folders.user / "blobs");
        } else {
            fs::create_directories(folders.user / "blobs");
            fs::create_symlink(outside / hash, folders.user / "blobs" / hash);
        }
        folders.install({});
        fs::create_directories(folders.installed / "blobs");
        fs::create_symlink(outside / hash, folders.installed / "blobs" / hash);
        auto store = open_store(folders, true);

        testing::internal::CaptureStderr();
        EXPECT_FALSE(read_verified_blob(*store, ArtRoot::User, hash));
        EXPECT_FALSE(read_verified_blob(*store, ArtRoot::Installed, hash));
        EXPECT_FALSE(find_local_blob(*store, hash));
        // A link is treated as absent, not as damaged, so nothing is logged and nothing is
        // deleted.
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_FALSE(blob_present(*store, hash));
        EXPECT_EQ(art_stats(*store)["kept"]["files"], 0);
        store_blob(*store, sha256_hex("new"), "new");
        EXPECT_FALSE(fs::exists(outside / sha256_hex("new")));
        EXPECT_EQ(read_whole_file(outside / hash, live_body_limit), content);
        // The link has to outlive the reads and the write: the store neither replaces nor removes
        // it.
        EXPECT_TRUE(fs::is_symlink(folder_is_link ? folders.user / "blobs" : folders.user / "blobs" / hash));
    }
}
