/*
 * Tests open_web_link() by what it leaves behind. Environment variables decide whether a link goes
 * to a file, to a configured command or to xdg-open on the PATH, and the fixture's shell script
 * takes the place of the launched program and records its own path and arguments. That program
 * runs beside the test, so the tests poll for its output instead of reading it at once.
 */
#include "signin/link_opener.h"

#include "tests/fakes/temp_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace cv {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Sets environment variables for one test and puts the old values back.
class Environment {
public:
    ~Environment()
    {
        for (auto& [name, value] : saved_) {
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
    }
    void set(const std::string& name, const std::optional<std::string>& value)
    {
        const char* old = std::getenv(name.c_str());
        // The old value is copied before setenv() runs, since that call may invalidate the pointer
        // getenv() returned.
        saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        if (value)
            ::setenv(name.c_str(), value->c_str(), 1);
        else
            ::unsetenv(name.c_str());
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

std::vector<std::string> lines_of(const fs::path& file)
{
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The lines a recording program wrote, once it has written them.
std::vector<std::string> wait_for_lines(const fs::path& file)
{
    // Waits at most 500 times 10 ms, five seconds; if the file never appears, the result is an
    // empty list and the caller's comparison fails.
    for (int i = 0; i < 500 && !fs::exists(file); ++i)
        std::this_thread::sleep_for(10ms);
    return lines_of(file);
}

// Counts the ended children of this process that nobody has waited for, by reading the state and
// parent of each numbered folder in /proc.
int zombie_children()
{
    int zombies = 0;
    for (const auto& entry : fs::directory_iterator("/proc")) {
        auto name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::string text;
        try {
            std::ifstream stat(entry.path() / "stat");
            text.assign(std::istreambuf_iterator<char>(stat), {});
        } catch (const std::ios_base::failure&) {
            continue; // the process ended while we looked
        }
        // The program name stands in parentheses and may itself hold spaces or ')', so the fields
        // are taken after the last one: "42 (a) b) Z 7" leaves "Z 7", state Z and parent 7. Empty
        // text has no ')' and is skipped.
        auto close = text.rfind(')');
        if (close == std::string::npos)
            continue;
        std::istringstream rest(text.substr(close + 2));
        char state = 0;
        int parent = 0;
        rest >> state >> parent;
        zombies += state == 'Z' && parent == ::getpid();
    }
    return zombies;
}

class LinkOpener : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A program that writes its name and arguments, one a line, to $CV_TEST_RECORD.
        recorder = dir / "record";
        // The script fills a .part file and renames it, so once the recorded file exists it is
        // complete, which wait_for_lines() relies on. The temporary stream closes at the end of
        // the statement, before the script can be run.
        std::ofstream(recorder) << "#!/bin/sh\nfor a in \"$0\" \"$@\"; do printf '%s\\n' \"$a\"; done > \"$CV_TEST_RECORD.part\"\n"
                                   "mv \"$CV_TEST_RECORD.part\" \"$CV_TEST_RECORD\"\n";
        fs::permissions(recorder, fs::perms::owner_all);
        env.set("CV_TEST_RECORD", (dir / "recorded").string());
        // Both start unset, so settings of the machine running the tests cannot choose the opener.
        env.set("CV_DESKTOP_OPEN_FILE", std::nullopt);
        env.set("CV_DESKTOP_OPEN_CMD", std::nullopt);
    }
    test::TempFolder folder;
    // Refers into folder, which therefore has to be declared first.
    const fs::path& dir = folder.path();
    fs::path recorder;
    Environment env;
};

TEST_F(LinkOpener, OnlyWebLinksAreOpened)
{
    // With the open file set, a link wrongly let through would leave a file to find instead of
    // starting a browser.
    env.set("CV_DESKTOP_OPEN_FILE", (dir / "opened").string());
    for (auto url : {"mailto:someone@example.com", "file:///etc/passwd", "HTTPS://example.com/", "ftp://example.com/", "",
             "javascript:alert(1)", "https://example.com/a b", "https://example.com/\nhttps://evil.example/", "https://example.com/\t"}) {
        auto opened = open_web_link(url);
        ASSERT_FALSE(opened) << url;
        EXPECT_EQ(opened.error().message, "not a web link") << url;
    }
    EXPECT_FALSE(fs::exists(dir / "opened"));
}

TEST_F(LinkOpener, TheOpenFileGetsOneLinePerLinkAndWinsOverTheCommand)
{
    // The blanks around the path must be trimmed, or the links would land in a file of another
    // name.
    env.set("CV_DESKTOP_OPEN_FILE", "  " + (dir / "opened").string() + "\t");
    env.set("CV_DESKTOP_OPEN_CMD", recorder.string());
    ASSERT_TRUE(open_web_link("https://example.com/one"));
    ASSERT_TRUE(open_web_link("http://127.0.0.1:8080/two?a=1&b=2"));
    EXPECT_EQ(lines_of(dir / "opened"), (std::vector<std::string>{"https://example.com/one", "http://127.0.0.1:8080/two?a=1&b=2"}));
    // A started command would record its arguments a little later, so its absence only means
    // something after a pause.
    std::this_thread::sleep_for(300ms);
    EXPECT_FALSE(fs::exists(dir / "recorded"));

    // A file that cannot be opened is an error of its own; the call does not fall back to the
    // command, which is still set.
    env.set("CV_DESKTOP_OPEN_FILE", (dir / "missing-folder" / "opened").string());
    auto failed = open_web_link("https://example.com/");
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().message, "No such file or directory");
}

TEST_F(LinkOpener, TheCommandGetsItsWordsAndTheLinkAsOneLastArgumentWithoutAShell)
{
    // Words are split at any run of spaces or tabs, so this gives the program and two arguments,
    // with the link added as the last. A shell would act on the ;, $( ), backquotes and quotes in
    // the link and create "pwned" in the working folder.
    env.set("CV_DESKTOP_OPEN_CMD", " " + recorder.string() + "  --first\tsecond ");
    std::string url = "https://example.com/a;b$(touch${IFS}pwned)&c=`id`|d'e\"f";
    ASSERT_TRUE(open_web_link(url));
    EXPECT_EQ(wait_for_lines(dir / "recorded"), (std::vector<std::string>{recorder.string(), "--first", "second", url}));
    EXPECT_FALSE(fs::exists("pwned"));

    // The opened program is a child that ends on its own time, so its reaping gets up to two
    // seconds before the count must be zero.
    for (int i = 0; i < 200 && zombie_children() > 0; ++i)
        std::this_thread::sleep_for(10ms);
    EXPECT_EQ(zombie_children(), 0);

    env.set("CV_DESKTOP_OPEN_CMD", (dir / "no-such-program").string());
    auto failed = open_web_link(url);
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().message, "No such file or directory");
}

TEST_F(LinkOpener, BlankOrUnreadableVariablesAreUnsetAndTheDefaultBrowserOpens)
{
    fs::create_directory(dir / "bin");
    // The copy keeps the execute permission, and its folder comes first on the PATH, so it is
    // found before any installed xdg-open.
    fs::copy_file(recorder, dir / "bin" / "xdg-open");
    env.set("PATH", (dir / "bin").string() + ":" + std::getenv("PATH"));
    // Blanks of any kind, and a value that is not UTF-8, count as unset.
    env.set("CV_DESKTOP_OPEN_FILE", " \u3000 ");
    env.set("CV_DESKTOP_OPEN_CMD", "\t\xff");
    ASSERT_TRUE(open_web_link("https://example.com/x"));
    EXPECT_EQ(wait_for_lines(dir / "recorded"), (std::vector<std::string>{(dir / "bin" / "xdg-open").string(), "https://example.com/x"}));

    // This folder does not exist, so the search for xdg-open finds nothing and the error gets the
    // browser prefix that a failing configured command does not have.
    env.set("PATH", (dir / "empty").string());
    auto failed = open_web_link("https://example.com/x");
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().message, "Could not open the browser: No such file or directory");
}

} // namespace
} // namespace cv
