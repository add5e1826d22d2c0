/*
 * Checks when a marker left by an installing version makes a second start of the old version give
 * way, and how the marker and the update log are written to disk. The rule is first tested on
 * plain values, then through files, where reading also deletes markers that no longer count. Times
 * are passed in, except for the log appended to a file, which is stamped when written.
 */
#include "tests/fakes/temp_folder.h"
#include "tests/fakes/text_files.h"
#include "updates/installing_marker.h"
#include "updates/update_log.h"

#include <gtest/gtest.h>

using namespace cv;
using namespace cv::test;

TEST(InstallingMarker, IsUnderWayForAnotherVersionForLessThanAMinute)
{
    const int64_t now = 1'767'225'600;
    struct Case {
        const char* name;
        Marker marker;
        int64_t now;
        bool under_way;
    };
    // The running version is 0.2.26 in each row. A marker counts only if it leads from that
    // version to a different one and is less than 60 seconds old. One from the future counts as
    // well, and a clock before 1970 must not turn the subtraction into a huge age: at 0 with the
    // clock at -5 is still under way.
    const Case cases[] = {
        {"59 seconds ago", {"0.2.26", "0.2.27", false, now - 59}, now, true},
        {"60 seconds ago", {"0.2.26", "0.2.27", false, now - 60}, now, false},
        {"written just now", {"0.2.26", "0.2.27", true, now}, now, true},
        {"written in the future", {"0.2.26", "0.2.27", false, now + 3600}, now, true},
        {"to is the running version (the new version has started)", {"0.2.25", "0.2.26", false, now}, now, false},
        {"from another version", {"0.2.25", "0.2.27", false, now}, now, false},
        {"from and to the running version", {"0.2.26", "0.2.26", false, now}, now, false},
        {"clock before 1970, old marker", {"0.2.26", "0.2.27", false, 0}, -5, true},
        {"clock before 1970, marker from the future", {"0.2.26", "0.2.27", false, now}, -1, true},
        {"at 0, clock now", {"0.2.26", "0.2.27", false, 0}, now, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(install_under_way(c.marker, "0.2.26", c.now), c.under_way) << c.name;
}

TEST(InstallingMarker, KeepsOnlyAMarkerOfAnInstallUnderWay)
{
    const int64_t now = 1'767'225'600;
    TempFolder folder;
    auto marker_file = folder.path() / "update-installing.json";

    // The data folder does not exist yet, so writing has to create it. The time is 1767225600 - 59
    // = 1767225541, the value expected in the JSON below.
    ASSERT_TRUE(write_installing_marker(folder.path() / "data", Marker{"0.2.26", "0.2.27", true, static_cast<uint64_t>(now - 59)}));
    EXPECT_EQ(read_text(folder.path() / "data" / "update-installing.json"), R"({"from":"0.2.26","to":"0.2.27","relaunch":true,"at":1767225541})");
    auto kept = read_installing_marker(folder.path() / "data", "0.2.26", now);
    ASSERT_TRUE(kept);
    EXPECT_EQ(install_under_way_message(*kept, "0.2.26"), "0.2.27 is being installed and starts by itself; this start of 0.2.26 ends");
    // Reading a marker that counts must leave it, so that a further start within the minute finds
    // it too.
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "data" / "update-installing.json"));

    // One second later the same marker is 60 seconds old, which is the first age that no longer
    // counts.
    EXPECT_FALSE(read_installing_marker(folder.path() / "data", "0.2.26", now + 1));
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "data" / "update-installing.json")) << "a stale marker is deleted";

    // Empty text, no JSON, missing fields and a field of the wrong type are all treated alike.
    // Each round deletes the file, which also leaves the path free for the directory made below.
    for (auto text : {"", "not json", R"({"from":"0.2.26","to":"0.2.27"})", R"({"from":"0.2.26","to":"0.2.27","relaunch":"yes","at":1})"}) {
        write_text(marker_file, text);
        EXPECT_FALSE(read_installing_marker(folder.path(), "0.2.26", now)) << text;
        EXPECT_FALSE(std::filesystem::exists(marker_file)) << "an unreadable marker is deleted: " << text;
    }
    EXPECT_FALSE(read_installing_marker(folder.path() / "nothing-here", "0.2.26", now));

    // A directory in the marker's place cannot be read as a file. The entry inside shows that the
    // reader does not clear it away with its contents.
    std::filesystem::create_directory(marker_file);
    write_text(marker_file / "inside", "x");
    EXPECT_FALSE(read_installing_marker(folder.path(), "0.2.26", now));
    EXPECT_TRUE(std::filesystem::exists(marker_file / "inside")) << "what cannot be read stays";

    EXPECT_EQ(install_under_way_message(Marker{"0.2.26", "0.2.27", false, 0}, "0.2.26"), "0.2.27 is being installed; this start of 0.2.26 ends");
}

TEST(UpdateLog, WritesOneLinePerMessage)
{
    EXPECT_EQ(update_log_line(1767225600, "up to date"), "1767225600 up to date\n");
    // A time before 1970 is written as 0.
    EXPECT_EQ(update_log_line(-3, "checking (this is 0.2.26)"), "0 checking (this is 0.2.26)\n");
    // Each line break, carriage return and tab becomes one space, hence the two spaces before
    // "third"; a message can then never spread over several lines.
    EXPECT_EQ(update_log_line(7, "check failed: first\nsecond\r\tthird"), "7 check failed: first second  third\n");

    TempFolder folder;
    // Neither folder exists yet; the first append creates both.
    append_update_log(folder.path() / "new" / "data", "first");
    append_update_log(folder.path() / "new" / "data", "second");
    auto text = read_text(folder.path() / "new" / "data" / "update.log");
    auto first_end = text.find('\n');
    // Only the end is compared, since the time in front comes from the real clock.
    EXPECT_TRUE(text.substr(0, first_end).ends_with(" first")) << text;
    EXPECT_TRUE(text.substr(first_end + 1).ends_with(" second\n")) << text;

    write_text(folder.path() / "file", "");
    // A file stands where the data folder should be. The call must return without throwing, as a
    // log that cannot be written must not stop an update.
    append_update_log(folder.path() / "file", "dropped without a word");
}
