/*
 * Follows crash records from the log file to the live server and into the archive. The helpers
 * write numbered records, and ReportServer answers the reports with chosen statuses while its fake
 * server keeps the requests for checking. send_earlier_crashes reads crash.log, sends the newest
 * records first and moves the log to crash.sent.log, or leaves it for the next start after a
 * failure. During a pass the log can stand aside as crash.sending.log, so the tests also cover a
 * crash recorded meanwhile and a pass that was cut short.
 */
#include "records/compact_json.h"
#include "tests/fakes/fake_live_server.h"
#include "tests/fakes/temp_folder.h"
#include "tests/fakes/text_files.h"
#include "updates/crash_capture.h"
#include "updates/crash_reports.h"

#include <gtest/gtest.h>

#include <future>

using namespace cv;
using namespace cv::test;

namespace {

std::string crash_line(int number)
{
    // The number goes into both the time and the message, so a higher number is a newer crash.
    // write_crash gives no line feed, so it is added here.
    return write_crash(Crash{1'767'225'600u + static_cast<uint64_t>(number), "0.2.26", "[main] crash " + std::to_string(number), "a.cpp:1"})
        + "\n";
}

// Both ends are included, so lines(1, 3) is three records, oldest first as in a log that grows at
// its end.
std::string lines(int first, int last)
{
    std::string text;
    for (int number = first; number <= last; ++number)
        text += crash_line(number);
    return text;
}

// A live server that answers crash reports with the statuses given, in turn (200 after them).
class ReportServer {
public:
    explicit ReportServer(std::vector<int> statuses, bool hold_first = false)
        : statuses_(std::move(statuses))
        , live_([this, hold_first](httplib::Server& server, FakeLiveServer& fake) {
            server.Post("/api/client-error", [this, hold_first, &fake](const httplib::Request&, httplib::Response& response) {
                // Taken before the hold, so the held request keeps number 0 and the first status,
                // whatever arrives meanwhile.
                size_t number = answered_++;
                if (hold_first && number == 0)
                    fake.hold();
                response.status = number < statuses_.size() ? statuses_[number] : 200;
                response.set_content("{}", "application/json");
            });
        })
    {
    }

    FakeLiveServer& live() { return live_; }

    // The crash messages that were reported, in order.
    std::vector<std::string> messages()
    {
        std::vector<std::string> result;
        for (const auto& request : live_.requests())
            result.push_back(nlohmann::json::parse(request.body)["message"]);
        return result;
    }

private:
    // live_ is declared last because its handler uses the two members above it: they are ready
    // before it starts and are destroyed after it.
    std::vector<int> statuses_;
    std::atomic<size_t> answered_{0};
    FakeLiveServer live_;
};

} // namespace

TEST(CrashReports, ReportBodyCarriesTheWebClientsKeys)
{
    auto body = crash_report_body(Crash{1767225600, "0.2.26", "[main] boom", "shell/setup.cpp:12"});
    // Compared as exact text, so the order of the keys counts as well as their values.
    EXPECT_EQ(write_compact_json(body),
        R"json({"build":"desktop-0.2.26","kind":"other","message":"desktop app crashed: [main] boom","page":"/__desktop",)json"
        R"json("source":"shell/setup.cpp:12","stack":"version 0.2.26 at 1767225600 (Unix seconds)"})json");
}

TEST(CrashReports, ReadsWellFormedLinesOnly)
{
    auto good = write_crash(Crash{1, "0.2.26", "[main] ok", "a:1"});
    // Between the good lines stand text that is not JSON, an empty line, an object without message
    // and source, and bytes that are not UTF-8; these four are skipped. The first line also ends
    // in a carriage return, which must not spoil it.
    auto text = good + "\r\n" + "not json\n\n" + R"({"at":1,"version":"0.2.26"})" + "\n" + "\xFF\xFE garbage\n"
        + write_crash(Crash{2, "0.2.26", "[main] bad \xC3 byte", "a:2"}) + "\n" + good;
    auto crashes = parse_crash_log(text);
    ASSERT_EQ(crashes.size(), 3u);
    EXPECT_EQ(crashes[0].message, "[main] ok");
    EXPECT_EQ(crashes[1].message, "[main] bad \xEF\xBF\xBD byte") << "bytes that are not UTF-8 are replaced, the line kept";
    EXPECT_EQ(crashes[2].message, "[main] ok") << "a last line without a line feed counts";
}

TEST(CrashReports, SendsTheNewestFiveThenArchivesTheWholeLog)
{
    TempFolder data;
    auto text = lines(1, 8) + "a malformed line\n";
    write_text(data.path() / "crash.log", text);
    write_text(data.path() / "crash.sent.log", "earlier\n");
    // The 404 falls on the third report, crash 6, and the pass still goes on and counts it among
    // the five. Crashes 1 to 3 are not sent, yet they go to the archive with the rest, malformed
    // line included.
    ReportServer server({200, 200, 404, 200, 200});
    EXPECT_EQ(send_earlier_crashes(data.path(), server.live().origin()), 5u);
    EXPECT_EQ(server.messages(), (std::vector<std::string>{"desktop app crashed: [main] crash 8", "desktop app crashed: [main] crash 7",
                                     "desktop app crashed: [main] crash 6", "desktop app crashed: [main] crash 5",
                                     "desktop app crashed: [main] crash 4"}));
    auto request = server.live().requests().front();
    EXPECT_EQ(request.header("Content-Type"), "application/json");
    EXPECT_FALSE(std::filesystem::exists(data.path() / "crash.log"));
    EXPECT_EQ(read_text(data.path() / "crash.sent.log"), "earlier\n" + text);
}

TEST(CrashReports, AFailureLeavesTheLogForTheNextStart)
{
    TempFolder data;
    auto text = lines(1, 4);
    write_text(data.path() / "crash.log", text);
    // Crashes 4 and 3 get through and the 503 stops the pass at crash 2, hence a result of 2. The
    // log stays whole, so the next successful pass sends all four, the two already reported among
    // them.
    ReportServer server({200, 200, 503});
    EXPECT_EQ(send_earlier_crashes(data.path(), server.live().origin()), 2u);
    EXPECT_EQ(read_text(data.path() / "crash.log"), text);
    EXPECT_FALSE(std::filesystem::exists(data.path() / "crash.sent.log"));

    EXPECT_EQ(send_earlier_crashes(data.path(), unreachable_origin()), 0u);
    EXPECT_EQ(read_text(data.path() / "crash.log"), text);

    ReportServer next({});
    EXPECT_EQ(send_earlier_crashes(data.path(), next.live().origin()), 4u);
    EXPECT_EQ(next.messages().front(), "desktop app crashed: [main] crash 4") << "the newest first again";
}

TEST(CrashReports, LeavesALogWithoutRecordsAlone)
{
    TempFolder data;
    ReportServer server({});
    EXPECT_EQ(send_earlier_crashes(data.path(), server.live().origin()), 0u);
    // An empty object is valid JSON but no record, so there is nothing to send and the log is not
    // archived.
    write_text(data.path() / "crash.log", "garbage\n{}\n");
    EXPECT_EQ(send_earlier_crashes(data.path(), server.live().origin()), 0u);
    EXPECT_EQ(read_text(data.path() / "crash.log"), "garbage\n{}\n");
    EXPECT_TRUE(server.live().requests().empty());
    EXPECT_EQ(std::filesystem::directory_iterator(data.path())->path().filename(), "crash.log");
}

TEST(CrashReports, KeepsACrashRecordedWhileAPassRuns)
{
    // With 200 the pass succeeds; with 503 its first report fails.
    for (int failing_status : {200, 503}) {
        TempFolder data;
        write_text(data.path() / "crash.log", lines(1, 2));
        ReportServer server({failing_status}, true);
        auto pass = std::async(std::launch::async, [&] { return send_earlier_crashes(data.path(), server.live().origin()); });
        // The pass must be inside its first report before the new crash is appended; earlier, the
        // record could land in the log that the pass is about to take. The pass runs on its own
        // thread because it blocks until let_go.
        ASSERT_TRUE(server.live().wait_for_held(1, std::chrono::seconds(10)));
        append_crash(data.path(), Crash{1'767'225'699, "0.2.26", "[main] crash 99", "a.cpp:1"});
        server.live().let_go(1);
        if (failing_status == 200) {
            EXPECT_EQ(pass.get(), 2u);
            EXPECT_EQ(read_text(data.path() / "crash.log"), crash_line(99)) << "the new record waits for the next pass";
            EXPECT_EQ(read_text(data.path() / "crash.sent.log"), lines(1, 2));
        } else {
            EXPECT_EQ(pass.get(), 0u);
            EXPECT_EQ(read_text(data.path() / "crash.log"), lines(1, 2) + crash_line(99)) << "the log goes back in front of the new record";
        }
    }
}

TEST(CrashReports, PicksUpWhatAnInterruptedPassLeftAside)
{
    TempFolder data;
    // The log left aside is the older one, so it goes in front of crash.log: crash 3 is sent first
    // as the newest, and the archive reads 1, 2, 3. Both working files are gone afterwards.
    write_text(data.path() / "crash.sending.log", lines(1, 2));
    write_text(data.path() / "crash.log", crash_line(3));
    ReportServer server({});
    EXPECT_EQ(send_earlier_crashes(data.path(), server.live().origin()), 3u);
    EXPECT_EQ(server.messages().front(), "desktop app crashed: [main] crash 3");
    EXPECT_EQ(read_text(data.path() / "crash.sent.log"), lines(1, 3));
    EXPECT_FALSE(std::filesystem::exists(data.path() / "crash.sending.log"));
    EXPECT_FALSE(std::filesystem::exists(data.path() / "crash.log"));
}
