/*
 * Builds installers with the release tool and runs them through the shell, judging them by exit
 * status and by what they leave on disk. The `Installer` fixture gives each test its own temporary
 * folder for builds, releases, installs and the data home; `release` makes an installer there and
 * `run` starts it. The tests cover a first install, the uninstaller, refusals and updates.
 * Expected statuses are 0 for success, 1 for a refused or failed job and 2 for wrong arguments.
 */
#include "tests/fakes/temp_folder.h"
#include "tests/fakes/text_files.h"
#include "tests/release/png_header.h"

#include <gtest/gtest.h>

#include <chrono>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

// POSIX leaves this declaration to the program; the process spawned below gets it as its
// environment.
extern char** environ;

using namespace cv::test;

namespace {

// Runs a command line through the shell and answers its exit status.
int run(const std::string& command)
{
    // `system` answers a wait status, which has to be unpacked; -1 stands for a shell that didn't
    // exit normally and matches no status expected here.
    int status = std::system((command + " 2>>" + std::string(::testing::TempDir()) + "installer-test.log").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Keeps spaces and `$` in a path from the shell. A single quote would end the quoting, so the path
// must hold none.
std::string quoted(const std::filesystem::path& path)
{
    return "'" + path.string() + "'";
}

// Releases of a stand-in program: a script that notes how it was started. The menu entries
// and icons go to a data home of the test's own.
class Installer : public testing::Test {
protected:
    // Programs started by `run` inherit the variable, which sends their menu entry and icons here.
    // `folder_` is already built when this body runs, although it's declared last.
    Installer() { ::setenv("XDG_DATA_HOME", data_home().c_str(), 1); }
    ~Installer() override { ::unsetenv("XDG_DATA_HOME"); }

    std::filesystem::path data_home() const { return folder_.path() / "data-home"; }
    std::filesystem::path menu_entry() const { return data_home() / "applications" / "org.tindermoss.corvantis.desktop"; }
    std::filesystem::path icon(const std::string& size) const
    {
        return data_home() / "icons" / "hicolor" / size / "apps" / "org.tindermoss.corvantis.png";
    }

    std::filesystem::path release(const std::string& version)
    {
        auto build = folder_.path() / ("build-" + version);
        // When started, the script writes its version and arguments to `started` one level above
        // its own folder, so beside the install folder: `0.2.27 /R` after a start with `/R`.
        write_text(build / "corvantis", "#!/bin/sh\necho \"" + version + " $*\" > \"$(dirname \"$0\")/../started\"\n");
        std::filesystem::permissions(build / "corvantis", std::filesystem::perms::owner_all);
        // `icon.png` is plain text, so it's installed but gives no theme icon. The other two begin
        // with real PNG headers, one square and one wide; the version after the header tells
        // releases apart.
        write_text(build / "icons" / "icon.png", "icon of " + version);
        write_text(build / "icons" / "icon-48.png", png_header(48, 48) + version);
        write_text(build / "icons" / "wide.png", png_header(64, 32) + version);
        auto out = folder_.path() / ("release-" + version);
        // EXPECT rather than ASSERT, which can't be used in a function that returns a value.
        EXPECT_EQ(run(std::string(CV_RELEASE_TOOL) + " --program " + quoted(build / "corvantis") + " --version " + version
                      + " --secret-key " + quoted(std::filesystem::path(CV_TEST_KEY_DIR) / "key.sec") + " --url https://127.0.0.1/x.run --out "
                      + quoted(out) + " >/dev/null"),
            0);
        return out / ("Corvantis-" + version + "-installer.run");
    }

    // `opt` holds nothing but what the runs put beside the install, so tests can list it to find
    // leftovers.
    std::filesystem::path install_folder() const { return folder_.path() / "opt" / "corvantis"; }

    std::string installed_program() const { return read_text(install_folder() / "corvantis"); }

    TempFolder folder_;
};

} // namespace

TEST_F(Installer, InstallsIntoAFolderOfTheUsersWithTheUninstallMarker)
{
    auto installer = release("0.2.26");
    EXPECT_EQ(run(quoted(installer) + " /D=" + quoted(install_folder())), 0);
    EXPECT_TRUE(installed_program().starts_with("#!/bin/sh\necho \"0.2.26"));
    EXPECT_EQ(read_text(install_folder() / "icons" / "icon.png"), "icon of 0.2.26");
    EXPECT_TRUE(std::filesystem::is_regular_file(install_folder() / "uninstall"));
    EXPECT_EQ(std::filesystem::status(install_folder() / "corvantis").permissions() & std::filesystem::perms::owner_exec,
        std::filesystem::perms::owner_exec);

    EXPECT_EQ(read_text(icon("48x48")), png_header(48, 48) + "0.2.26") << "square PNGs go to the theme at their size";
    EXPECT_FALSE(std::filesystem::exists(icon("64x32")));
    auto entry = read_text(menu_entry());
    EXPECT_NE(entry.find("\nExec=\"" + (install_folder() / "corvantis").string() + "\"\n"), std::string::npos) << entry;

    write_text(data_home() / "org.tindermoss.corvantis" / "update.log", "kept");
    EXPECT_EQ(run(quoted(install_folder() / "uninstall")), 0);
    EXPECT_FALSE(std::filesystem::exists(install_folder()));
    EXPECT_FALSE(std::filesystem::exists(menu_entry()));
    EXPECT_FALSE(std::filesystem::exists(icon("48x48")));
    EXPECT_EQ(read_text(data_home() / "org.tindermoss.corvantis" / "update.log"), "kept") << "the user's data stays";
    EXPECT_EQ(run(quoted(installer) + " /D=" + quoted(install_folder())), 0) << "and it installs again";
}

TEST_F(Installer, TheUninstallerOfOneInstallLeavesTheMenuEntryOfAnother)
{
    auto installer = release("0.2.26");
    auto other = folder_.path() / "elsewhere" / "corvantis";
    ASSERT_EQ(run(quoted(installer) + " /D=" + quoted(install_folder())), 0);
    // Both installs share one menu entry, and this second run points it at `elsewhere`. The first
    // uninstaller must notice that and leave the entry and icons alone.
    ASSERT_EQ(run(quoted(installer) + " /D=" + quoted(other)), 0);
    EXPECT_EQ(run(quoted(install_folder() / "uninstall")), 0);
    EXPECT_FALSE(std::filesystem::exists(install_folder()));
    EXPECT_NE(read_text(menu_entry()).find(other.string()), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(icon("48x48")));

    EXPECT_EQ(run(quoted(other / "uninstall") + " now"), 2) << "it takes no arguments";
    EXPECT_TRUE(std::filesystem::exists(other));
    std::filesystem::remove(other / "corvantis");
    EXPECT_EQ(run(quoted(other / "uninstall")), 1) << "a folder without the program is no install";
    EXPECT_TRUE(std::filesystem::exists(other / "uninstall"));
}

TEST_F(Installer, RefusesToReplaceWhatIsNotAnInstall)
{
    auto installer = release("0.2.26");
    write_text(install_folder() / "notes.txt", "mine");
    EXPECT_EQ(run(quoted(installer) + " /D=" + quoted(install_folder())), 1);
    EXPECT_EQ(read_text(install_folder() / "notes.txt"), "mine");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_.path() / "opt"), {}), 1) << "nothing left beside it";

    // Wrong arguments: `/UPDATE` without `/P`, `/D=` together with an update, `/R` without an
    // update, and an unknown switch.
    for (auto arguments : {"/UPDATE", "/P /UPDATE /D=/tmp/x", "/R", "/X"})
        EXPECT_EQ(run(quoted(installer) + " " + arguments), 2) << arguments;
}

TEST_F(Installer, AnUpdateWaitsForTheProgramReplacesItAndStartsIt)
{
    ASSERT_EQ(run(quoted(release("0.2.26")) + " /D=" + quoted(install_folder())), 0);
    auto update = release("0.2.27");

    // The running program: a process that ends a second from now.
    pid_t old_program = 0;
    const char* sleeper[] = {"sleep", "1", nullptr};
    // The test reaps this process only after the update has run. Once `sleep` ends it stays a
    // zombie with its process id still taken, and the update has to go on all the same.
    ASSERT_EQ(::posix_spawnp(&old_program, "sleep", nullptr, nullptr, const_cast<char**>(sleeper), environ), 0);
    auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(run("CV_INSTALL_DIR=" + quoted(install_folder()) + " CV_INSTALL_WAIT_PID=" + std::to_string(old_program) + " "
                  + quoted(update) + " /P /UPDATE /R"),
        0);
    // The clock was started after the spawn, with the sleep already under way, so the wait can
    // measure a little under a second; 800 ms leaves room for that.
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(800)) << "it waited for the old process";
    ::waitpid(old_program, nullptr, 0);

    EXPECT_TRUE(installed_program().starts_with("#!/bin/sh\necho \"0.2.27"));
    EXPECT_EQ(read_text(install_folder() / "icons" / "icon.png"), "icon of 0.2.27");
    EXPECT_EQ(read_text(icon("48x48")), png_header(48, 48) + "0.2.27") << "an update brings its icons to the theme";
    // The started program writes its line a moment later.
    for (int i = 0; i < 100 && !read_text(folder_.path() / "opt" / "started").ends_with('\n'); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // The loop above looks for the line's end because the shell creates the file before `echo`
    // fills it, and it gives up after about 5 seconds. The `/R` shows that the new program gets
    // the switch as its argument.
    EXPECT_EQ(read_text(folder_.path() / "opt" / "started"), "0.2.27 /R\n");
    std::vector<std::string> beside;
    for (const auto& entry : std::filesystem::directory_iterator(folder_.path() / "opt"))
        beside.push_back(entry.path().filename());
    std::sort(beside.begin(), beside.end());
    EXPECT_EQ(beside, (std::vector<std::string>{"corvantis", "started"})) << "the old version is gone";
}

TEST_F(Installer, AFailedUpdateLeavesTheOldVersionWorking)
{
    ASSERT_EQ(run(quoted(release("0.2.26")) + " /D=" + quoted(install_folder())), 0);
    auto update = release("0.2.27");
    auto damaged = folder_.path() / "damaged.run";
    // Only the last byte is cut, so the program at the front still starts and answers 1 itself.
    // The copy needs its execute permission set for that.
    write_text(damaged, read_text(update).substr(0, std::filesystem::file_size(update) - 1));
    std::filesystem::permissions(damaged, std::filesystem::perms::owner_all);

    auto in = "CV_INSTALL_DIR=" + quoted(install_folder()) + " ";
    EXPECT_EQ(run(in + quoted(damaged) + " /P /UPDATE"), 1);
    EXPECT_EQ(run("CV_INSTALL_DIR=" + quoted(folder_.path() / "opt") + " " + quoted(update) + " /P /UPDATE"), 1) << "not an install";
    EXPECT_EQ(run(quoted(update) + " /P /UPDATE"), 1) << "no install named";
    EXPECT_TRUE(installed_program().starts_with("#!/bin/sh\necho \"0.2.26"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_.path() / "opt"), {}), 1);

    // The intact update then succeeds, so the failed ones left nothing that blocks it.
    EXPECT_EQ(run(in + quoted(update) + " /P /UPDATE"), 0);
    EXPECT_TRUE(installed_program().starts_with("#!/bin/sh\necho \"0.2.27"));
    EXPECT_FALSE(std::filesystem::exists(folder_.path() / "opt" / "started")) << "without /R nothing starts";
}
