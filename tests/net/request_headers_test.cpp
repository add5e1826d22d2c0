/*
 * Checks the header lines built for a request: the desktop version, then the caller's headers,
 * then defaults for names the caller did not give. A header that could break the request gives an
 * error instead of lines.
 */
#include "net/request_headers.h"

#include <gtest/gtest.h>

namespace cv {
namespace {

using Lines = std::vector<std::string>;

TEST(RequestHeaderLines, PutsDesktopVersionFirstThenCallerHeadersThenDefaults)
{
    struct Case {
        const char* name;
        Headers extra;
        Lines lines;
    };
    // In libcurl's header list notation a name with a bare colon removes that header, while a name
    // with a semicolon sends it with an empty value. A repeated name takes the later value but
    // keeps the first one's place and spelling, so X-Probe: one and x-probe: two give X-Probe:
    // two.
    const Case cases[] = {
        {"no extra headers", {},
            {"X-CV-Desktop: 0.2.26", "User-Agent: Corvantis-Desktop/0.2.26", "Accept: */*", "Content-Type:", "Expect:"}},
        {"caller headers keep their order", {{"Content-Type", "application/json"}, {"Authorization", "Bearer abc"}},
            {"X-CV-Desktop: 0.2.26", "Content-Type: application/json", "Authorization: Bearer abc", "User-Agent: Corvantis-Desktop/0.2.26",
                "Accept: */*", "Expect:"}},
        {"a later header replaces an earlier one of the same name", {{"X-Probe", "one"}, {"Accept", "text/html"}, {"x-probe", "two"}},
            {"X-CV-Desktop: 0.2.26", "X-Probe: two", "Accept: text/html", "User-Agent: Corvantis-Desktop/0.2.26", "Content-Type:", "Expect:"}},
        {"caller's user agent and desktop version win", {{"user-agent", "probe/1"}, {"X-CV-Desktop", "9"}},
            {"X-CV-Desktop: 9", "user-agent: probe/1", "Accept: */*", "Content-Type:", "Expect:"}},
        {"an empty value is sent empty", {{"X-Empty", ""}, {"Expect", ""}},
            {"X-CV-Desktop: 0.2.26", "X-Empty;", "Expect;", "User-Agent: Corvantis-Desktop/0.2.26", "Accept: */*", "Content-Type:"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto lines = request_header_lines(c.extra);
        ASSERT_TRUE(lines) << lines.error().message;
        EXPECT_EQ(*lines, c.lines);
    }
}

TEST(RequestHeaderLines, RefusesHeadersThatWouldBreakTheRequestWithoutQuotingTheValue)
{
    // CR, LF or NUL in a value would end or cut the header line; the first row would otherwise add
    // an X-Injected header. The NUL row passes the length 20 because the text before the NUL has
    // 19 characters and would be all that a plain conversion keeps.
    const Headers refused[] = {
        {{"Authorization", "Bearer secret-token\r\nX-Injected: 1"}},
        {{"Authorization", "Bearer secret-token\n"}},
        {{"Authorization", std::string("Bearer secret-token\0", 20)}},
        {{"Bad Name", "secret-token"}},
        {{"", "secret-token"}},
        {{"X-Ok", "fine"}, {"Colon:Name", "secret-token"}},
    };
    for (const auto& extra : refused) {
        auto lines = request_header_lines(extra);
        ASSERT_FALSE(lines) << extra.back().first;
        // The message may say which header is wrong, but it must not carry the value, which could
        // be a credential.
        EXPECT_EQ(lines.error().message.find("secret-token"), std::string::npos) << lines.error().message;
    }
}

} // namespace
} // namespace cv
