/*
 * Pins how the text of an update manifest becomes an offer, an error or the answer that there is
 * nothing to install. The first two tests feed texts to read_update_manifest. The last one goes
 * through answer_for_manifest, which also weighs the HTTP status and the running version.
 */
#include "updates/base64.h"
#include "updates/release_self_update.h"
#include "updates/update_manifest.h"

#include <gtest/gtest.h>

using namespace cv;

namespace {

// Builds a manifest with one linux-x86_64 entry. The arguments are pasted in unescaped, so they
// must be valid inside JSON. A non-empty extra must end with its own comma and comes after the
// standard notes: with "notes":5, the expected error shows that the second value counts.
std::string manifest(const std::string& version, const std::string& url, const std::string& extra = "")
{
    return R"({"version":")" + version + R"(","notes":"Faster arenas.","pub_date":"2026-01-02T03:04:05Z",)" + extra
        + R"("platforms":{"linux-x86_64":{"url":")" + url + R"(","signature":")" + encode_base64("sig") + R"("}}})";
}

} // namespace

TEST(UpdateManifest, ReadsTheOfferForThisPlatform)
{
    auto offer = read_update_manifest(manifest("0.2.27", "https://play.example/dl/Corvantis-0.2.27-installer.run"));
    ASSERT_TRUE(offer) << offer.error().message;
    // The signature comes back decoded, "sig" and not its base64 form. The outer parentheses keep
    // the commas in the braces from splitting the macro's arguments.
    EXPECT_EQ(*offer, (UpdateOffer{"0.2.27", "Faster arenas.", "2026-01-02T03:04:05Z", "https://play.example/dl/Corvantis-0.2.27-installer.run", "sig"}));

    // A null notes and an absent pub_date both read as no value, and an empty signature still
    // passes as base64.
    auto bare = read_update_manifest(R"({"version":"1.0.0","notes":null,"platforms":{"linux-x86_64":{"url":"https://x","signature":""}}})");
    ASSERT_TRUE(bare) << bare.error().message;
    EXPECT_EQ(bare->notes, std::nullopt);
    EXPECT_EQ(bare->pub_date, std::nullopt);
}

TEST(UpdateManifest, RefusesBadManifestsWithoutQuotingThem)
{
    struct Case {
        const char* name;
        std::string text;
        const char* error;
    };
    // The expected messages are fixed texts that repeat nothing from the input, so a hostile value
    // cannot reach a log through them. In the line break row, C++ leaves a backslash and an n for
    // JSON to decode, so the version really holds a line break. The rows with an empty platforms
    // object show that the version is judged first.
    const Case cases[] = {
        {"not JSON", "<html>oops</html>", "the update manifest is not a JSON object"},
        {"an array", "[1,2]", "the update manifest is not a JSON object"},
        {"no version", R"({"platforms":{}})", "the update manifest has no version text"},
        {"version a number", R"({"version":27,"platforms":{}})", "the update manifest has no version text"},
        {"version no semantic version", manifest("0.2.27/../../evil", "https://x"), "the update manifest's version is not a semantic version"},
        {"version with a line break", manifest("0.2.27\\nforged log line", "https://x"), "the update manifest's version is not a semantic version"},
        {"notes not text", manifest("0.2.27", "https://x", R"("notes":5,)"), "the update manifest's notes is not a text"},
        {"no platforms", R"({"version":"0.2.27"})", "the update manifest has no platforms"},
        {"another platform only", R"({"version":"0.2.27","platforms":{"windows-x86_64":{"url":"https://x","signature":""}}})",
            "the update manifest offers nothing for linux-x86_64"},
        {"no url", R"({"version":"0.2.27","platforms":{"linux-x86_64":{"signature":""}}})", "the update manifest has no download url text"},
        {"http download", manifest("0.2.27", "http://play.example/x.run"), "the update manifest's download address is not an https URL"},
        {"url with a blank", manifest("0.2.27", "https://play.example/a b"), "the update manifest's download address is not an https URL"},
        {"no signature", R"({"version":"0.2.27","platforms":{"linux-x86_64":{"url":"https://x"}}})",
            "the update manifest has no download signature text"},
        {"signature not base64", R"({"version":"0.2.27","platforms":{"linux-x86_64":{"url":"https://x","signature":"%%%"}}})",
            "the update manifest's signature is not base64"},
    };
    for (const auto& c : cases) {
        auto offer = read_update_manifest(c.text);
        // Mixing a literal with a std::string makes the result a std::string, so the comparison is
        // by text and not by pointer.
        EXPECT_EQ(offer ? "accepted" : offer.error().message, c.error) << c.name;
    }
}

TEST(UpdateManifest, AnswersByStatusAndVersion)
{
    auto newer = manifest("0.2.27", "https://x");
    struct Case {
        const char* name;
        UpdateReply reply;
        const char* kind;
    };
    // The 500 and 302 rows carry a good, newer manifest, so the status alone makes them errors. A
    // version counts as an offer when it is higher by precedence: 0.2.26-rc.1 comes before 0.2.26
    // and is therefore up to date.
    const Case cases[] = {
        {"404: nothing published", {404, "not found"}, "no release"},
        {"newer version", {200, newer}, "offer"},
        {"same version", {200, manifest("0.2.26", "https://x")}, "up to date"},
        {"older version", {200, manifest("0.2.9", "https://x")}, "up to date"},
        {"pre-release of the running version", {200, manifest("0.2.26-rc.1", "https://x")}, "up to date"},
        {"500", {500, newer}, "error"},
        {"302", {302, newer}, "error"},
        {"200 with a bad body", {200, "{}"}, "error"},
    };
    for (const auto& c : cases) {
        auto answer = answer_for_manifest(c.reply, "0.2.26");
        std::string kind = !answer                                          ? "error"
            : std::holds_alternative<NoReleasePublished>(*answer) ? "no release"
            : std::holds_alternative<UpToDate>(*answer)           ? "up to date"
                                                                  : "offer";
        EXPECT_EQ(kind, c.kind) << c.name;
    }
    EXPECT_EQ(answer_for_manifest({503, ""}, "0.2.26").error().message, "the update manifest answered with status 503");
}
