/*
 * Compares the JSON text of the record writers with exact strings, then passes records through a
 * writer and its reader. The first test fixes field order and the form of numbers, the table of
 * escapes fixes what becomes of single characters, and the last test checks that writer and reader
 * agree on the same record.
 */
#include "reread.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace cv::testing {
namespace {

TEST(RecordWriting, PutsEveryFieldInOrderWithNoWhitespace)
{
    // The largest unsigned values of 64 and 32 bits must come out digit for digit;
    // 18446744073709551615 would lose digits in a double. An etag of `std::nullopt` is written as
    // null rather than left out, and an empty list as `[]`.
    EXPECT_EQ(write_marker(Marker{"0.2.20", "0.2.26", true, 1767225600}),
        R"({"from":"0.2.20","to":"0.2.26","relaunch":true,"at":1767225600})");
    EXPECT_EQ(write_token(Token{"k", 18446744073709551615u, "Ann", "https://live.test"}),
        R"({"token":"k","expiresAt":18446744073709551615,"name":"Ann","server":"https://live.test"})");
    EXPECT_EQ(write_meta(Meta{"/a?b=1", std::nullopt, "text/html", 1767225600000, 0, 60, false, "max-age=0"}),
        R"({"path":"/a?b=1","etag":null,"content_type":"text/html","stored_ms":1767225600000,"max_age":0,"swr":60,"immutable":false,"cache_control":"max-age=0"})");
    EXPECT_EQ(write_meta(Meta{"/a", "W/\"1\"", "t", 1, 2, 3, true, "immutable"}),
        R"({"path":"/a","etag":"W/\"1\"","content_type":"t","stored_ms":1,"max_age":2,"swr":3,"immutable":true,"cache_control":"immutable"})");
    EXPECT_EQ(write_crash(Crash{1767225600, "0.2.26", "boom", "shell/main.cpp:12"}),
        R"({"at":1767225600,"version":"0.2.26","message":"boom","source":"shell/main.cpp:12"})");
    EXPECT_EQ(write_reply(Reply{"k", 0, "n"}), R"({"token":"k","expiresAt":0,"name":"n"})");
    EXPECT_EQ(write_t(T{"tk"}), R"({"ticket":"tk"})");
    EXPECT_EQ(write_o(O{"/whats-new.html"}), R"({"url":"/whats-new.html"})");
    EXPECT_EQ(write_index(Index{4294967295u, "i", {Entry{"a.png", "ab", 3}, Entry{"b.png", "cd", 0}}}),
        R"({"version":4294967295,"id":"i","entries":[{"path":"a.png","sha256":"ab","bytes":3},{"path":"b.png","sha256":"cd","bytes":0}]})");
    EXPECT_EQ(write_index(Index{1, "i", {}}), R"({"version":1,"id":"i","entries":[]})");
}

struct Escape {
    std::string_view raw;
    std::string_view written;
};

// Each raw text with the JSON string expected for it, quotes included. Bytes that aren't valid
// UTF-8 become U+FFFD (EF BF BD), one for each byte here: the cut-off E2 82 gives two, the
// surrogate ED A0 80 three. The NUL needs an explicit length, since a view made from a plain
// literal would end before it.
const Escape escapes[] = {
    {"\"", R"("\"")"},
    {"\\", R"("\\")"},
    {"\b\t\n\f\r", R"("\b\t\n\f\r")"},
    {std::string_view("\0", 1), R"("\u0000")"},
    {"\x01\x0b\x1f", R"("\u0001\u000b\u001f")"},
    {"/", R"("/")"},
    {"\x7f", "\"\x7f\""},
    {"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", "\"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\""},
    {"a\xFF" "b", "\"a\xEF\xBF\xBD" "b\""},
    {"\xE2\x82", "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},
    {"\xED\xA0\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},
};

TEST(RecordWriting, EscapesOnlyQuotesBackslashesAndControlCharacters)
{
    for (const Escape& e : escapes) {
        const std::string written = write_o(O{std::string(e.raw)});
        EXPECT_EQ(written, "{\"url\":" + std::string(e.written) + "}");
        // Only success is checked, not equality: a byte replaced by U+FFFD can't come back as it
        // was.
        const Result<O> back = read_o(written);
        EXPECT_TRUE(back) << "written text must read back: " << back.error().message;
    }
}

TEST(RecordWriting, KeepsACrashMessageOnOneLine)
{
    const std::string line = write_crash(Crash{1, "0.2.26", "first\nsecond\r\n", "here"});
    // A line break in the message becomes a backslash and a letter, so no real one is left to
    // split the record.
    EXPECT_EQ(std::ranges::count(line, '\n'), 0);
    EXPECT_EQ(line, R"({"at":1,"version":"0.2.26","message":"first\nsecond\r\n","source":"here"})");
}

TEST(RecordWriting, ReadsBackToTheSameRecord)
{
    // Holds all 128 ASCII characters, NUL included, then a two-byte and a four-byte UTF-8
    // character. Invalid bytes are left out, as the writer would replace them and the comparisons
    // below would fail.
    std::string every_character;
    for (int c = 0; c < 0x80; ++c)
        every_character += static_cast<char>(c);
    every_character += "\xC3\xA9\xF0\x9F\x98\x80";

    const Token token{every_character, 18446744073709551615u, "\"name\"", "https://live.test/"};
    EXPECT_EQ(read_token(write_token(token)), token);
    const Meta meta{every_character, every_character, "t", 1, 2, 3, true, ""};
    EXPECT_EQ(read_meta(write_meta(meta)), meta);
    const Crash crash{0, "", every_character, "\\"};
    EXPECT_EQ(read_crash(write_crash(crash)), crash);
    const Marker marker{"a", "b", false, 0};
    EXPECT_EQ(read_marker(write_marker(marker)), marker);
    const Index index{7, every_character, {Entry{"p", "s", 1}, Entry{every_character, "", 18446744073709551615u}}};
    EXPECT_EQ(read_index(write_index(index)), index);
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(read_reply(write_reply(Reply{"k", 9, "n"})), (Reply{"k", 9, "n"}));
    EXPECT_EQ(read_t(write_t(T{every_character})), T{every_character});
    EXPECT_EQ(read_entry(write_entry(Entry{"p", "s", 2})), (Entry{"p", "s", 2}));
}

} // namespace
} // namespace cv::testing
