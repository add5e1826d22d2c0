/*
 * Checks how raw reply header lines become pairs of lower-case name and value, how a collector
 * keeps those of the final reply, and how the finished list is searched or corrected once a body
 * was decoded. The functions get literal data directly, so no network is needed.
 */
#include "net/reply_headers.h"

#include <gtest/gtest.h>

namespace cv {
namespace {

using Pair = std::pair<std::string, std::string>;

TEST(ParseReplyHeaderLine, LowersNamesTrimsValuesAndLeavesOutOddLines)
{
    struct Case {
        std::string_view line;
        std::optional<Pair> header;
    };
    // Only the first colon splits name from value, so the Location value keeps its own colons.
    // Spaces and tabs go from the ends of a value while a tab inside stays, and the line ending
    // may be CR LF, LF or absent.
    const Case cases[] = {
        {"Content-Type: text/html\r\n", Pair{"content-type", "text/html"}},
        {"X-Padded: \t spaced out \t\r\n", Pair{"x-padded", "spaced out"}},
        {"X-Empty:\r\n", Pair{"x-empty", ""}},
        {"X-Tab: a\tb\r\n", Pair{"x-tab", "a\tb"}},
        {"Set-Cookie: a=b; Path=/\n", Pair{"set-cookie", "a=b; Path=/"}},
        {"Location: http://127.0.0.1:1/x?y=z:w", Pair{"location", "http://127.0.0.1:1/x?y=z:w"}},
        {"X-Utf8: caf\xc3\xa9\r\n", std::nullopt},
        {"X-Control: a\x01z\r\n", std::nullopt},
        {"X-Delete: a\x7fz\r\n", std::nullopt},
        {"no colon here\r\n", std::nullopt},
        {": no name\r\n", std::nullopt},
        {"Bad Name: value\r\n", std::nullopt},
        {" folded continuation\r\n", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.line));
        EXPECT_EQ(parse_reply_header_line(c.line), c.header);
    }
}

TEST(ReplyHeaders, KeepsOnlyTheFinalReplysHeadLines)
{
    ReplyHeaders collector;
    // Nothing from the interim 100 reply survives the second status line, and the blank line after
    // the final head ends collecting, so X-Trailer is left out. A bad line is skipped without
    // losing its neighbours, and repeated names stay separate in arrival order.
    for (std::string_view line : {"HTTP/1.1 100 Continue\r\n", "X-Interim: 1\r\n", "\r\n", "HTTP/1.1 200 OK\r\n", "Content-Type: text/plain\r\n",
             "X-Twice: a\r\n", "X-Bad: \xff\r\n", "x-twice: b\r\n", "\r\n", "X-Trailer: late\r\n"})
        collector.take_line(line);
    EXPECT_EQ(collector.take(), (Headers{{"content-type", "text/plain"}, {"x-twice", "a"}, {"x-twice", "b"}}));
}

TEST(DropDecodedBodyHeaders, RemovesLengthAndEncodingOnlyWhenTheBodyWasEncoded)
{
    // content-length counts the encoded bytes, so it no longer fits a decoded body and has to go
    // together with content-encoding.
    Headers encoded{{"content-encoding", "gzip"}, {"content-type", "text/plain"}, {"content-length", "42"}, {"vary", "accept-encoding"}};
    drop_decoded_body_headers(encoded);
    EXPECT_EQ(encoded, (Headers{{"content-type", "text/plain"}, {"vary", "accept-encoding"}}));

    Headers plain{{"content-type", "text/plain"}, {"content-length", "42"}};
    drop_decoded_body_headers(plain);
    EXPECT_EQ(plain, (Headers{{"content-type", "text/plain"}, {"content-length", "42"}}));
}

TEST(FindHeader, ComparesNamesIgnoringAsciiCaseAndReturnsTheFirstMatch)
{
    // Only ASCII letters are folded: C3 89 and C3 A9 are the upper and lower case of one accented
    // letter in UTF-8, yet they do not match.
    const Headers headers{{"content-type", "text/html"}, {"X-Twice", "first"}, {"x-twice", "second"}, {"\xc3\xa9", "accented"}};
    struct Case {
        std::string_view name;
        std::optional<std::string> value;
    };
    const Case cases[] = {
        {"Content-Type", "text/html"},
        {"CONTENT-TYPE", "text/html"},
        {"x-TWICE", "first"},
        {"content-typ", std::nullopt},
        {"content-type ", std::nullopt},
        {"\xc3\x89", std::nullopt},
        {"\xc3\xa9", "accented"},
        {"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(find_header(headers, c.name), c.value) << c.name;
}

} // namespace
} // namespace cv
