/*
 * Fills a temporary folder with candidates of chosen names, contents and ages, runs the cleanup
 * once and checks what is left. Ages are set through file times and measured against a fixed time
 * passed to the cleanup, so the real clock and waiting play no part. A second test pins the age
 * limit of the search itself.
 */
#include "tests/fakes/temp_folder.h"
#include "tests/fakes/text_files.h"
#include "updates/installer_cleanup.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

using namespace cv;
using namespace cv::test;

namespace {

using Clock = std::chrono::system_clock;

// Sets access and modification time alike, in whole seconds. AT_SYMLINK_NOFOLLOW makes a link
// itself get the time, not its target.
void set_written(const std::filesystem::path& path, Clock::time_point when)
{
    auto since = when.time_since_epoch();
    timespec times[2];
    for (auto& time : times) {
        time.tv_sec = std::chrono::duration_cast<std::chrono::seconds>(since).count();
        time.tv_nsec = 0;
    }
    ::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW);
}

} // namespace

TEST(InstallerCleanup, RemovesOnlyOldFoldersOfInstallersOfThisProgram)
{
    TempFolder temporary;
    const auto now = Clock::time_point(std::chrono::seconds(1'767'225'600));
    struct Case {
        const char* name;
        std::vector<std::string> files;
        std::chrono::seconds age;
        bool removed;
    };
    // The first two rows pin the limit: 1800 seconds is old enough, 1799 is not. An empty folder
    // goes too, while one extra file, an installer in a subfolder, a differently cased name or
    // another program's name keeps the folder. An age of -60 puts the folder a minute in the
    // future, which must not count as old.
    const Case cases[] = {
        {"Corvantis-0.2.27-updater-aaaaaa", {"Corvantis-0.2.27-installer.run"}, std::chrono::seconds(1800), true},
        {"Corvantis-0.2.27-updater-bbbbbb", {"Corvantis-0.2.27-installer.run"}, std::chrono::seconds(1799), false},
        {"Corvantis-0.2.28-updater-cccccc", {}, std::chrono::seconds(4000), true},
        {"Corvantis-0.2.27-updater-dddddd", {"Corvantis-0.2.27-installer.run", "notes.txt"}, std::chrono::seconds(4000), false},
        {"Corvantis-0.2.27-updater-eeeeee", {"Corvantis-0.2.27-installer.RUN"}, std::chrono::seconds(4000), false},
        {"Corvantis-0.2.27-updater-ffffff", {"Other-0.2.27-installer.run"}, std::chrono::seconds(4000), false},
        {"Corvantis-0.2.27-updater-gggggg", {"sub/Corvantis-0.2.27-installer.run"}, std::chrono::seconds(4000), false},
        {"Corvantis-0.2.27-updater-hhhhhh", {"Corvantis-0.2.27-installer.run"}, std::chrono::seconds(-60), false},
        {"Corvantis-0.2.27-backup-iiiiii", {}, std::chrono::seconds(4000), false},
        {"Other-0.2.27-updater-jjjjjj", {}, std::chrono::seconds(4000), false},
        {"corvantis-0.2.27-updater-kkkkkk", {}, std::chrono::seconds(4000), false},
    };
    for (const auto& c : cases) {
        auto folder = temporary.path() / c.name;
        std::filesystem::create_directory(folder);
        for (const auto& file : c.files)
            write_text(folder / file, "installer");
        // The subfolder is made old as well, so its own fresh time cannot be what saves the
        // folder.
        if (c.files.size() == 1 && c.files[0].starts_with("sub/"))
            set_written(folder / "sub", now - c.age);
        // Must come after the files are written, because adding an entry to a folder renews its
        // modification time and would make every filled folder look new.
        set_written(folder, now - c.age);
    }
    // A link with a qualifying name, to an old qualifying folder outside.
    TempFolder outside;
    std::filesystem::create_directory(outside.path() / "target");
    // Five hours is far past the limit, so age is no reason for the target to survive.
    set_written(outside.path() / "target", now - std::chrono::hours(5));
    std::filesystem::create_directory_symlink(outside.path() / "target", temporary.path() / "Corvantis-0.2.27-updater-link00");
    // A file with a qualifying name.
    write_text(temporary.path() / "Corvantis-0.2.27-updater-file00", "x");
    set_written(temporary.path() / "Corvantis-0.2.27-updater-file00", now - std::chrono::hours(5));

    // The two are the folders ending in aaaaaa and cccccc; neither the link nor the plain file is
    // counted.
    EXPECT_EQ(remove_old_installers(temporary.path(), "Corvantis", now), 2u);
    for (const auto& c : cases)
        EXPECT_EQ(std::filesystem::exists(temporary.path() / c.name), !c.removed) << c.name;
    EXPECT_TRUE(std::filesystem::is_symlink(temporary.path() / "Corvantis-0.2.27-updater-link00"));
    // Checked apart from the link, since a removal that followed the link could empty or delete
    // the target and leave the link in place.
    EXPECT_TRUE(std::filesystem::exists(outside.path() / "target"));
    EXPECT_TRUE(std::filesystem::exists(temporary.path() / "Corvantis-0.2.27-updater-file00"));

    // A folder that does not exist counts as nothing to remove, not as an error.
    EXPECT_EQ(remove_old_installers(temporary.path() / "missing", "Corvantis", now), 0u);
}

TEST(InstallerCleanup, FindsFoldersByTheGivenMinimumAge)
{
    TempFolder temporary;
    const auto now = Clock::time_point(std::chrono::seconds(1'767'225'600));
    std::filesystem::create_directory(temporary.path() / "Corvantis-1.0.0-updater-x");
    set_written(temporary.path() / "Corvantis-1.0.0-updater-x", now - std::chrono::seconds(10));
    // The limit is inclusive: a folder 10 seconds old is found with a minimum of 10 and missed
    // with 11.
    EXPECT_EQ(find_old_installer_folders(temporary.path(), "Corvantis", now, std::chrono::seconds(10)).size(), 1u);
    EXPECT_EQ(find_old_installer_folders(temporary.path(), "Corvantis", now, std::chrono::seconds(11)).size(), 0u);
}
