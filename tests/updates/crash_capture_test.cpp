/*
 * Crashes child processes in several ways and checks the record that each crash leaves on disk.
 * crashes_after installs the hook and runs the crash in the child; the parent checks which signal
 * ended it and then reads the log back, so the file in the temporary folder is what carries the
 * result between them. A fatal stop takes the same path but ends with an exit code. The last test
 * needs no child: it builds records directly and checks how their texts are cut and scrubbed.
 */
#include "base/named_thread.h"
#include "tests/fakes/temp_folder.h"
#include "tests/fakes/text_files.h"
#include "updates/crash_capture.h"
#include "updates/crash_reports.h"

#include <gtest/gtest.h>

#include <csignal>
#include <thread>

using namespace cv;
using namespace cv::test;

namespace {

// Runs the crash as a thread's top level does: an exception that leaves it is not caught
// (here: by the death test around it).
void run_uncaught(const std::function<void()>& crash) noexcept
{
    crash();
}

// Each case crashes in a child process of its own (gtest's death tests fork), so the hook
// is installed there and never in the test program itself.
class CrashCapture : public testing::Test {
protected:
    // The sleep gives a crash on another thread time to happen. If none comes, the child exits
    // with 0, which fails the signal check instead of hanging. The log is read once the child has
    // ended, so its record is complete by then.
    std::vector<Crash> crashes_after(const std::function<void()>& crash, int signal)
    {
        auto folder = folder_.path();
        EXPECT_EXIT(
            {
                install_crash_hook(folder / "data", "0.2.26");
                run_uncaught(crash);
                std::this_thread::sleep_for(std::chrono::seconds(10));
                std::_Exit(0);
            },
            testing::KilledBySignal(signal), "");
        return read_crashes(folder / "data");
    }

    TempFolder folder_;
};

// The throw stands on the next line.
constexpr int throw_site_line = __LINE__ + 1;
// Has to stay on one line right below throw_site_line, which the throw-site check relies on. The
// text carries a path, a tab and a run of 40 letters, to be recorded as "<path>", a space and
// "<redacted>".
[[noreturn]] void throw_from_here() { throw std::runtime_error("cannot read /home/ann/.local/share/crash.log\twith token " + std::string(40, 'k')); }

// Keeps the child's main thread alive until the other thread's crash ends the process.
[[noreturn]] void sleep_forever()
{
    for (;;)
        std::this_thread::sleep_for(std::chrono::seconds(1));
}

} // namespace

TEST_F(CrashCapture, RecordsAnInvalidMemoryAccess)
{
    auto crashes = crashes_after([] {
        volatile int* nowhere = nullptr;
        *nowhere = 1;
    }, SIGSEGV);
    ASSERT_EQ(crashes.size(), 1u);
    EXPECT_EQ(crashes[0].message, "[main] SIGSEGV: invalid memory access");
    EXPECT_EQ(crashes[0].version, "0.2.26");
    // A signal has no throw site, so the source is the program's name and an offset instead of a
    // file and line.
    EXPECT_TRUE(crashes[0].source.starts_with("test_updates+0x")) << crashes[0].source;
    EXPECT_GT(crashes[0].at, 1'700'000'000u);
}

TEST_F(CrashCapture, RecordsAnArithmeticErrorOnANamedThread)
{
    auto crashes = crashes_after([] {
        (void)start_named_thread("art-index", [] {
            // Both volatile: 1 / x alone is folded into a comparison that does not trap.
            volatile int dividend = 7;
            volatile int zero = 0;
            volatile int result = dividend / zero;
            (void)result;
        });
        sleep_forever();
    }, SIGFPE);
    ASSERT_EQ(crashes.size(), 1u);
    EXPECT_EQ(crashes[0].message, "[art-index] SIGFPE: arithmetic error");
}

TEST_F(CrashCapture, RecordsAnUncaughtExceptionOnceWithItsThreadAndThrowSite)
{
    // An uncaught exception ends in std::terminate and then SIGABRT, which the hook records too
    // when it comes alone, so this path could write two records.
    auto crashes = crashes_after([] {
        (void)start_named_thread("crash-report", [] { throw_from_here(); });
        sleep_forever();
    }, SIGABRT);
    ASSERT_EQ(crashes.size(), 1u) << "the abort after the exception writes no second record";
    EXPECT_EQ(crashes[0].message, "[crash-report] cannot read <path> with token <redacted>");
    EXPECT_EQ(crashes[0].source, "tests/updates/crash_capture_test.cpp:" + std::to_string(throw_site_line));
}

TEST_F(CrashCapture, NamesThreadsAndPayloadsAsThePanicGaveThem)
{
    struct Case {
        const char* name;
        std::function<void()> crash;
        std::string message;
    };
    const Case cases[] = {
        {"a formatted text on the main thread", [] { throw std::string("round ") + std::to_string(3) + " failed"; }, "[main] round 3 failed"},
        {"a literal on a thread without a name", [] {
             std::thread([] { throw "lost the socket"; }).detach();
             sleep_forever();
         },
            "[?] lost the socket"},
        {"a payload that is no text", [] { throw 42; }, "[main] panic"},
        {"an abort", [] { std::abort(); }, "[main] SIGABRT: aborted"},
    };
    for (const auto& c : cases) {
        // The cases share one folder; without this the records of earlier cases would add to the
        // count.
        std::filesystem::remove_all(folder_.path() / "data");
        auto crashes = crashes_after(c.crash, SIGABRT);
        ASSERT_EQ(crashes.size(), 1u) << c.name;
        EXPECT_EQ(crashes[0].message, c.message) << c.name;
    }
}

TEST_F(CrashCapture, RecordsAFatalStopWithItsPlace)
{
    // crashes_after expects a signal, so the child is written out here. record_fatal_stop returns,
    // and std::_Exit runs no exit handlers, so the record must be on disk before that call.
    auto folder = folder_.path();
    EXPECT_EXIT(
        {
            install_crash_hook(folder / "data", "0.2.26");
            record_fatal_stop("Failed to setup app: the window could not open");
            std::_Exit(101);
        },
        testing::ExitedWithCode(101), "");
    auto crashes = read_crashes(folder / "data");
    ASSERT_EQ(crashes.size(), 1u);
    EXPECT_EQ(crashes[0].message, "[main] Failed to setup app: the window could not open");
    EXPECT_TRUE(crashes[0].source.starts_with("tests/updates/crash_capture_test.cpp:")) << crashes[0].source;
}

TEST(CrashRecord, ScrubsAndCutsItsTexts)
{
    std::string long_text;
    for (int i = 0; i < 300; ++i)
        long_text += "x.";
    // The text has 600 characters, so the message is cut to 500 with its "[main] " counted in, and
    // a source of that length to 300. The negative time becomes 0.
    auto crash = crash_record("main", long_text, "C:\\Users\\Ann\\src\\main.rs:10", -5, "0.2.26", "");
    EXPECT_EQ(crash.at, 0u);
    EXPECT_EQ(crash.message.size(), 500u);
    EXPECT_TRUE(crash.message.starts_with("[main] x.x."));
    EXPECT_EQ(crash_record("main", "x", "C:\\Users\\Ann\\src\\main.rs:10", 0, "0.2.26", "").source, "<path>");
        EXPECT_EQ(crash_record("main", "x", long_text, 0, "0.2.26", "").source.size(), 300u);
    EXPECT_EQ(crash_record("worker", "open /srv/ann/file", "a.cpp:1", 7, "0.2.26", "/srv/ann").message, "[worker] open <path>");
}
