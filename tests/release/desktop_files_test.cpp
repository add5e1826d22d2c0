/*
 * Checks the menu entry and icons that an install puts into the user's data home. The tests go
 * from the parts to the whole: reading a PNG's size, quoting a path for `Exec`, the text of the
 * entry, then writing and removing the files in a temporary folder.
 */
#include "tools/release/desktop_files.h"

#include "tests/fakes/temp_folder.h"
#include "tests/fakes/text_files.h"
#include "tests/release/png_header.h"

#include <gtest/gtest.h>

using namespace cv;
using namespace cv::test;

TEST(DesktopFiles, ReadsTheSizeOfAPngAndNothingElse)
{
    EXPECT_EQ(png_size(png_header(256, 256)), std::pair(256u, 256u));
    // 70000 is 0x11170, which needs more than two of the four big-endian bytes.
    EXPECT_EQ(png_size(png_header(70000, 3)), std::pair(70000u, 3u));
    EXPECT_FALSE(png_size(png_header(0, 16)));
    // Width and height fill bytes 16 to 23, so 23 bytes end one short of the full height.
    EXPECT_FALSE(png_size(png_header(16, 16).substr(0, 23)));
    EXPECT_FALSE(png_size("GIF89a" + png_header(16, 16)));
    auto other_chunk = png_header(16, 16);
    // The chunk type starts at 12, after 8 bytes of signature and 4 of length.
    other_chunk.replace(12, 4, "IDAT");
    EXPECT_FALSE(png_size(other_chunk));
}

TEST(DesktopFiles, QuotesTheProgramsPathAsTheEntryFormatWants)
{
    struct Case {
        std::string path;
        std::optional<std::string> exec;
    };
    // Two escapings apply one after the other: a quote, backtick, dollar or backslash gets a
    // backslash, then each backslash is doubled. So a quote ends up with two backslashes before
    // it, and a single backslash becomes four. A percent sign is doubled because it starts a field
    // code in `Exec`. Line breaks, tabs and invalid UTF-8 give no value at all.
    const Case cases[] = {
        {"/home/ann/.local/opt/corvantis/corvantis", "\"/home/ann/.local/opt/corvantis/corvantis\""},
        {"/home/ann/My Games/corvantis", "\"/home/ann/My Games/corvantis\""},
        {"/home/ann/100%/corvantis", "\"/home/ann/100%%/corvantis\""},
        {"/home/ann/a\"b`c$d/corvantis", "\"/home/ann/a\\\\\"b\\\\`c\\\\$d/corvantis\""},
        {"/home/ann/back\\slash/corvantis", "\"/home/ann/back\\\\\\\\slash/corvantis\""},
        {"/home/ann/Spiele \xc3\xbc/corvantis", "\"/home/ann/Spiele \xc3\xbc/corvantis\""},
        {"/home/ann/line\nbreak/corvantis", std::nullopt},
        {"/home/ann/tab\there/corvantis", std::nullopt},
        {"/home/ann/\xff/corvantis", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(exec_value(c.path), c.exec) << c.path;
}

TEST(DesktopFiles, TheEntryStartsTheInstalledProgramInTheGamesMenu)
{
    auto text = desktop_entry_text("/home/ann/.local/opt/corvantis");
    ASSERT_TRUE(text);
    EXPECT_TRUE(text->starts_with("[Desktop Entry]\nType=Application\nName=Corvantis\n"));
    // Each is looked for between two line breaks, so only a whole line counts.
    for (auto line : {"Exec=\"/home/ann/.local/opt/corvantis/corvantis\"", "Icon=org.tindermoss.corvantis", "Categories=Game;",
             "StartupNotify=true", "StartupWMClass=org.tindermoss.corvantis", "Terminal=false"})
        EXPECT_NE(text->find(std::string("\n") + line + "\n"), std::string::npos) << line;
    EXPECT_FALSE(desktop_entry_text("/home/ann/\n/opt"));
}

TEST(DesktopFiles, WritesSquareIconsAtTheirSizesAndRemovesOnlyWhatIsItsOwn)
{
    TempFolder folder;
    auto home = folder.path() / "share";
    // Only 256x256 and 32x32 qualify as icons: the banner isn't square, the notes are no PNG and
    // the last image lies outside `icons`. The write answers how many icons it wrote, here 2.
    Payload payload{"0.2.26",
        {
            {PayloadEntry::Kind::file, 0755, "corvantis", "program"},
            {PayloadEntry::Kind::folder, 0755, "icons", {}},
            {PayloadEntry::Kind::file, 0644, "icons/icon.png", png_header(256, 256)},
            {PayloadEntry::Kind::file, 0644, "icons/small.png", png_header(32, 32)},
            {PayloadEntry::Kind::file, 0644, "icons/banner.png", png_header(200, 50)},
            {PayloadEntry::Kind::file, 0644, "icons/notes.txt", "not an icon"},
            {PayloadEntry::Kind::file, 0644, "icon.png", png_header(64, 64)},
        }};
    auto icon = [&](const std::string& size) { return home / "icons" / "hicolor" / size / "apps" / "org.tindermoss.corvantis.png"; };
    auto entry = home / "applications" / "org.tindermoss.corvantis.desktop";

    EXPECT_EQ(write_desktop_files(home, "/opt/a/corvantis", payload), 2);
    EXPECT_EQ(read_text(icon("256x256")), png_header(256, 256));
    EXPECT_EQ(read_text(icon("32x32")), png_header(32, 32));
    EXPECT_FALSE(std::filesystem::exists(icon("64x64"))) << "only the icons folder counts";
    EXPECT_FALSE(std::filesystem::exists(home / "icons" / "hicolor" / "200x50"));
    EXPECT_EQ(read_text(entry), *desktop_entry_text("/opt/a/corvantis"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(entry.parent_path()), {}), 1) << "no temporary file left";

    // Asked for another install folder, the removal succeeds but takes nothing. This has to run
    // before the matching removal, while the files are still there.
    ASSERT_TRUE(remove_desktop_files(home, "/opt/b/corvantis")) << "another install's entry";
    EXPECT_TRUE(std::filesystem::exists(entry));
    EXPECT_TRUE(std::filesystem::exists(icon("256x256")));

    ASSERT_TRUE(remove_desktop_files(home, "/opt/a/corvantis"));
    EXPECT_FALSE(std::filesystem::exists(entry));
    EXPECT_FALSE(std::filesystem::exists(icon("256x256")));
    EXPECT_FALSE(std::filesystem::exists(icon("32x32")));
    EXPECT_TRUE(remove_desktop_files(home, "/opt/a/corvantis")) << "nothing left to remove";

    write_text(home / "applications-file", "x");
    EXPECT_FALSE(write_desktop_files(home / "applications-file", "/opt/a/corvantis", payload)) << "a data home that is a file";
}
