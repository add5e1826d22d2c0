/*
 * Runs whole update checks with the real facility against a local TLS server, from fetching the
 * manifest to verifying the installer. Each test describes a release, check() puts it on the
 * server and runs one check as version 0.2.26, and the test compares the resulting status, log
 * lines and requests. The server's threads read the release under a mutex. The update address and
 * the trusted authority are passed through environment variables, which SetUp sets again for each
 * test. The last test uses the download client directly to try its time and size limits.
 */
#include "net/live_request.h"
#include "tests/fakes/fake_clock.h"
#include "tests/fakes/test_certificates.h"
#include "tests/updates/fake_self_update.h"
#include "tests/updates/test_signing.h"
#include "updates/release_self_update.h"
#include "updates/update_check.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

using namespace cv;
using namespace cv::test;

namespace {

// What the server hands out at the moment. The default is an empty manifest with status 200, so a
// test fills in what it needs.
struct Release {
    std::string manifest_status = "200";
    std::string manifest;
    std::string installer;
    int installer_status = 200;
    // Sends the installer in chunks, without a Content-Length, so the client cannot know the total
    // beforehand.
    bool chunked = false;
};

// Checks with the program's own facility against an update server over TLS, trusted
// through CV_DESKTOP_UPDATE_CA; the installer is signed with a key pair made for the run.
class ReleaseUpdates : public testing::Test {
protected:
    // Keys and certificates are made once and shared by the tests; the server, in contrast, is new
    // for each test.
    static void SetUpTestSuite()
    {
        folder_ = new TempFolder();
        certificates_ = new TestCertificates(make_test_certificates(folder_->path() / "tls"));
        key_ = new TestKey(make_test_key(folder_->path(), "release"));
        other_key_ = new TestKey(make_test_key(folder_->path(), "other"));
    }
    static void TearDownTestSuite()
    {
        delete certificates_;
        delete key_;
        delete other_key_;
        delete folder_;
    }

    void SetUp() override
    {
        // May be called again within a test: the assignment replaces the running server by a fresh
        // one with no recorded requests, and both variables are set back to working values.
        server_ = std::make_unique<FakeLiveServer>(
            [this](httplib::Server& server, FakeLiveServer&) {
                server.Get("/downloads/latest.json", [this](const httplib::Request&, httplib::Response& response) {
                    // Handlers run on the server's threads while the test thread may be setting
                    // the next release.
                    std::lock_guard lock(mutex_);
                    response.status = std::stoi(release_.manifest_status);
                    response.set_content(release_.manifest, "application/json");
                });
                server.Get("/downloads/Corvantis-0.2.27-installer.run", [this](const httplib::Request&, httplib::Response& response) {
                    std::lock_guard lock(mutex_);
                    response.status = release_.installer_status;
                    if (!release_.chunked) {
                        response.set_content(release_.installer, "application/octet-stream");
                        return;
                    }
                    // The provider runs after this handler has returned and given up the lock, so
                    // it needs its own copy and must not read release_.
                    auto bytes = release_.installer;
                    // Called again and again with the number of bytes sent so far. The 50,019
                    // bytes of good_release() go out as 50 pieces of 1000 and one of 19; the call
                    // after that ends the body.
                    response.set_chunked_content_provider("application/octet-stream", [bytes](size_t offset, httplib::DataSink& sink) {
                        if (offset < bytes.size())
                            sink.write(bytes.data() + offset, std::min<size_t>(1000, bytes.size() - offset));
                        else
                            sink.done();
                        // Returning false would make the server abort the response.
                        return true;
                    });
                });
            },
            certificates_->server);
        ::setenv("CV_DESKTOP_UPDATE_URL", (server_->origin() + "/downloads/latest.json").c_str(), 1);
        ::setenv("CV_DESKTOP_UPDATE_CA", certificates_->authority.c_str(), 1);
    }

    // Built from the current server's origin, so a manifest made before another SetUp() still
    // names the earlier server.
    std::string download_url() const { return server_->origin() + "/downloads/Corvantis-0.2.27-installer.run"; }

    // The signature goes in as the base64 of the whole minisign text, which is itself partly
    // base64. Only linux-x86_64 is offered.
    std::string manifest(const std::string& version, const std::string& url, const std::string& signature) const
    {
        return nlohmann::json{{"version", version}, {"notes", "Faster arenas."}, {"pub_date", "2026-01-02T03:04:05Z"},
            {"platforms", {{"linux-x86_64", {{"url", url}, {"signature", encode_base64(signature)}}}}}}
            .dump();
    }

    // Without a comment the signature is valid for the bytes but names no version, which the check
    // must refuse.
    std::string sign(const std::string& bytes, const TestKey& key, std::optional<std::string> comment) const
    {
        return sign_bytes(folder_->path(), bytes, key, {std::move(comment)});
    }

    // A release of 0.2.27 whose installer is signed for its version.
    Release good_release() const
    {
        Release release;
        // Big enough to need many chunks when sent in pieces.
        release.installer = std::string(50'000, 'i') + "installer of 0.2.27";
        // Signed over the installer as it is now. A test that changes the installer afterwards has
        // a signature that no longer fits, which is how the tampered and truncated cases work.
        release.manifest = manifest("0.2.27", download_url(), sign(release.installer, *key_, "version:0.2.27"));
        return release;
    }

    // The status as the program reports it, and the log lines without their times.
    struct Outcome {
        nlohmann::json status;
        std::vector<std::string> log;
    };

    // Runs one complete check and returns what it left behind. The data folder is new each time,
    // so the log holds the lines of this check alone.
    Outcome check(const Release& release)
    {
        {
            // The lock must be released before the check starts: the handlers need it to answer,
            // and the check waits for their answers.
            std::lock_guard lock(mutex_);
            release_ = release;
        }
        // Declared before the state, so it is destroyed after it and the folder exists as long as
        // the state does.
        TempFolder data;
        UpdateState state(UpdateParts{
            .app = std::make_shared<FakeUpdateApp>(),
            .current = "0.2.26",
            .data_dir = data.path(),
            .self_update = release_self_update(key_->public_base64, {}),
            .clock = std::make_shared<FakeClock>(0),
        });
        // Returns when the check is over, so the status and the log can be read right away.
        check_for_update(state);
        std::istringstream text(read_text(data.path() / "update.log"));
        Outcome outcome{state.update_status(), {}};
        for (std::string line; std::getline(text, line);)
            outcome.log.push_back(line.substr(line.find(' ') + 1));
        // Drops the time up to the first space: "0 up to date" becomes "up to date".
        return outcome;
    }

    static inline TempFolder* folder_ = nullptr;
    static inline TestCertificates* certificates_ = nullptr;
    static inline TestKey* key_ = nullptr;
    static inline TestKey* other_key_ = nullptr;
    // Guards release_, which the test thread writes and the server's threads read.
    std::mutex mutex_;
    Release release_;
    // Declared last so that it is destroyed first: its handlers use mutex_ and release_, which
    // have to outlive it.
    std::unique_ptr<FakeLiveServer> server_;
};

} // namespace

TEST_F(ReleaseUpdates, NothingPublishedLeavesTheStatusIdle)
{
    Release release;
    // A 404 for the manifest means that there is no release yet and is not an error, unlike the
    // 502 tested further down.
    release.manifest_status = "404";
    auto outcome = check(release);
    EXPECT_EQ(outcome.status["state"], "idle");
    EXPECT_EQ(outcome.log, (std::vector<std::string>{"checking (this is 0.2.26)", "no release published yet"}));
    auto requests = server_->requests();
    // One request in all: without a manifest there is nothing to download. It carries the running
    // version in a header.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].target, "/downloads/latest.json");
    EXPECT_EQ(requests[0].header("X-CV-Desktop"), "0.2.26");
}

TEST_F(ReleaseUpdates, TheSameVersionIsUpToDate)
{
    auto release = good_release();
    // The manifest names the running version while its address leads to an installer that exists,
    // so the zero downloads below come from comparing versions.
    release.manifest = manifest("0.2.26", download_url(), sign(release.installer, *key_, "version:0.2.26"));
    auto outcome = check(release);
    EXPECT_EQ(outcome.status["state"], "idle");
    // The field is there but null, which is what a comparison with nullptr tests in
    // nlohmann::json.
    EXPECT_EQ(outcome.status["error"], nullptr);
    EXPECT_EQ(outcome.log.back(), "up to date");
    EXPECT_EQ(server_->count("/downloads/Corvantis-0.2.27-installer.run"), 0u);
}

TEST_F(ReleaseUpdates, ANewerSignedReleaseIsDownloadedAndReady)
{
    auto release = good_release();
    auto outcome = check(release);
    EXPECT_EQ(outcome.status["state"], "ready");
    EXPECT_EQ(outcome.status["version"], "0.2.27");
    EXPECT_EQ(outcome.status["notes"], "Faster arenas.");
    EXPECT_EQ(outcome.status["downloaded"], release.installer.size());
    // The total comes from the Content-Length and here equals the bytes received.
    EXPECT_EQ(outcome.status["total"], release.installer.size());
    EXPECT_EQ(outcome.log.back(), "0.2.27 downloaded and its signature verified; ready to install");
    // The last request is the one for the installer; it names the running version as the manifest
    // request does.
    auto download = server_->requests().back();
    EXPECT_EQ(download.header("X-CV-Desktop"), "0.2.26");

    // The same release without a declared length. It must still become ready, with the bytes
    // counted and the total left null.
    release.chunked = true;
    auto chunked = check(release);
    EXPECT_EQ(chunked.status["state"], "ready");
    EXPECT_EQ(chunked.status["downloaded"], release.installer.size());
    EXPECT_EQ(chunked.status["total"], nullptr) << "no Content-Length, no total";
}

// Each case spoils one thing in a good release and expects the exact error in both the status and
// the log.
TEST_F(ReleaseUpdates, RefusesWhatCannotBeTrusted)
{
    auto good = good_release();
    // Works on a copy of the good release, so no change carries over into the next case.
    auto with = [&](auto change) {
        auto release = good;
        change(release);
        return release;
    };
    struct Case {
        const char* name;
        Release release;
        std::string error;
        bool downloads;
    };
    // Faults in the manifest end the check before any download. Faults in the signature show only
    // once the installer is there, since the signature covers its bytes; those errors begin with
    // "0.2.27 refused". The failing download counts as a download too, because its request reached
    // the server.
    const std::vector<Case> cases = {
        {"a tampered installer", with([](Release& r) { r.installer[10] = 'X'; }), "0.2.27 refused: the signature does not match the installer", true},
        {"a truncated installer", with([](Release& r) { r.installer.resize(r.installer.size() - 1); }),
            "0.2.27 refused: the signature does not match the installer", true},
        {"a signature without the version", with([&](Release& r) { r.manifest = manifest("0.2.27", download_url(), sign(r.installer, *key_, std::nullopt)); }),
            "0.2.27 refused: the signature states no version", true},
        {"a signature for another version",
            with([&](Release& r) { r.manifest = manifest("0.2.27", download_url(), sign(r.installer, *key_, "version:0.2.28")); }),
            "0.2.27 refused: the signature is for version 0.2.28, not 0.2.27", true},
        {"a signature of another key",
            with([&](Release& r) { r.manifest = manifest("0.2.27", download_url(), sign(r.installer, *other_key_, "version:0.2.27")); }),
            "0.2.27 refused: the signature was made with another key", true},
        {"a download that fails", with([](Release& r) { r.installer_status = 500; }), "0.2.27 refused: Download request failed with status: 500", true},
        {"an http download address",
            with([&](Release& r) { r.manifest = manifest("0.2.27", "http://127.0.0.1:1/x.run", sign(r.installer, *key_, "version:0.2.27")); }),
            "the update manifest's download address is not an https URL", false},
        {"a manifest that is not JSON", with([](Release& r) { r.manifest = "<html>"; }), "the update manifest is not a JSON object", false},
        {"a version that is no semantic version",
            with([&](Release& r) { r.manifest = manifest("0.2.27/../../x", download_url(), sign(r.installer, *key_, "version:0.2.27")); }),
            "the update manifest's version is not a semantic version", false},
        {"a manifest for other platforms only", with([](Release& r) { r.manifest = R"({"version":"0.2.27","platforms":{"windows-x86_64":{}}})"; }),
            "the update manifest offers nothing for linux-x86_64", false},
        {"a manifest server error", with([](Release& r) { r.manifest_status = "502"; }), "the update manifest answered with status 502", false},
    };
    for (const auto& c : cases) {
        // The server is shared by all cases of this test, so the count is taken as a difference.
        size_t downloads_before = server_->count("/downloads/Corvantis-0.2.27-installer.run");
        auto outcome = check(c.release);
        EXPECT_EQ(outcome.status["state"], "error") << c.name;
        EXPECT_EQ(outcome.status["error"], c.error) << c.name;
        EXPECT_EQ(outcome.log.back(), "check failed: " + c.error) << c.name;
        // Exactly one request also shows that a refused installer is not fetched a second time
        // within the same check.
        EXPECT_EQ(server_->count("/downloads/Corvantis-0.2.27-installer.run") - downloads_before, c.downloads ? 1u : 0u) << c.name;
    }
}

// Each case must fail before a single request is answered, whether through the address, the
// certificate file or the TLS handshake.
TEST_F(ReleaseUpdates, TrustsOnlyWhatTheEnvironmentAllows)
{
    auto release = good_release();
    auto missing = (folder_->path() / "missing.pem").string();
    struct Case {
        const char* name;
        std::optional<std::string> url;
        std::optional<std::string> ca;
        std::string error_start;
    };
    // An empty url keeps the address from SetUp. An empty ca removes the extra certificate only if
    // the url is empty too; the two address cases keep it, so the address alone is at fault. The
    // third case points to the server's key file, which is there but holds no certificate.
    const Case cases[] = {
        {"no extra certificate: the test server is not trusted", std::nullopt, std::nullopt, "SSL peer certificate or SSH remote key was not OK"},
        {"a certificate file that is missing", std::nullopt, missing, "CV_DESKTOP_UPDATE_CA " + missing + ": No such file or directory"},
        {"a certificate file without a certificate", std::nullopt, certificates_->server.key,
            "CV_DESKTOP_UPDATE_CA " + certificates_->server.key + ": no PEM certificate in the file"},
        {"an address that is not absolute", "latest.json", {}, "CV_DESKTOP_UPDATE_URL: "},
        {"an http address", "http://127.0.0.1:1/latest.json", {}, "the update address is not an https URL: http://127.0.0.1:1/latest.json"},
    };
    for (const auto& c : cases) {
        // Taken anew in each round, because the SetUp() at the end of the loop brings a new server
        // whose count starts at zero.
        size_t requests_before = server_->requests().size();
        if (c.url)
            ::setenv("CV_DESKTOP_UPDATE_URL", c.url->c_str(), 1);
        if (c.ca)
            ::setenv("CV_DESKTOP_UPDATE_CA", c.ca->c_str(), 1);
        else if (!c.url)
            ::unsetenv("CV_DESKTOP_UPDATE_CA");
        auto outcome = check(release);
        EXPECT_EQ(outcome.status["state"], "error") << c.name;
        // Only the start is compared, as the rest of a message may be worded by a library.
        EXPECT_TRUE(outcome.status["error"].get<std::string>().starts_with(c.error_start)) << c.name << ": " << outcome.status["error"];
        // With an untrusted certificate the connection ends during the handshake, so the server
        // never sees an HTTP request.
        EXPECT_EQ(server_->requests().size(), requests_before) << c.name << ": nothing was fetched";
        // Undoes the changes to the environment for the next case. The release still names the
        // first server's address, which does no harm because no case gets as far as its manifest.
        SetUp();
    }
}

// Tries two misbehaving servers: one that stops in the middle of an answer and one that announces
// a body over the limit.
TEST_F(ReleaseUpdates, TheClientEndsDownloadsThatNeverEndOrExceedTheCap)
{
    FakeLiveServer endless(
        [](httplib::Server& server, FakeLiveServer& fake) {
            server.Get("/stall", [&fake](const httplib::Request&, httplib::Response& response) { fake.reply_then_stall(response); });
            server.Get("/huge", [](const httplib::Request&, httplib::Response& response) {
                // Declares one byte more than the limit but hands out single bytes, so the test
                // does not depend on sending a huge body.
                response.set_content_provider(live_body_limit + 1, "application/octet-stream",
                    [](size_t, size_t, httplib::DataSink& sink) { return sink.write("x", 1); });
            });
        },
        certificates_->server);
    // The client is given the text of the certificate, not the path to it.
    auto pem = read_text(certificates_->authority);
    // The half second is the time limit, short so that the stalled download ends the test quickly.
    auto client = UpdateClient::create({"0.2.26", pem, std::chrono::milliseconds(500)});
    ASSERT_TRUE(client);
    auto stalled = client->get(endless.origin() + "/stall");
    ASSERT_FALSE(stalled);
    // The beginning is libcurl's text for a timeout; what follows may vary.
    EXPECT_TRUE(stalled.error().message.starts_with("Timeout was reached")) << stalled.error().message;
    // The cap ends the download at its headers; a slow machine's handshake must not time it out first.
    auto patient = UpdateClient::create({"0.2.26", pem, std::chrono::milliseconds(60000)});
    ASSERT_TRUE(patient);
    auto huge = patient->get(endless.origin() + "/huge");
    ASSERT_FALSE(huge);
    // The exact message tells the size limit apart from a timeout, which would also have ended
    // this download.
    EXPECT_EQ(huge.error().message, "response too large");
}
