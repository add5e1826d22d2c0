/*
 * Pins how free text is cleaned before it goes into a report. A table runs scrub_text over single
 * rules: white space, paths, queries, tokens and broken UTF-8. Two further tests cover the length
 * limit and the byte test for tokens.
 */
#include "updates/scrub.h"

#include <gtest/gtest.h>

using namespace cv;

TEST(Scrub, ScrubsWordsOfACrashReport)
{
    // Exactly 32 token bytes is the shortest run that is redacted; the row with 31 stays as it is.
    const std::string token32(32, 'a');
    struct Case {
        const char* name;
        std::string text;
        std::string home;
        std::string scrubbed;
    };
    // Some rows pin an order or a boundary. The query is cut before the token test, so 32 letters
    // plus "?x=1" still become <redacted>. A word cut to nothing keeps both its blanks, so "a ?b
    // c" gives two. HOME matches whole path parts, so /var/lib/ann leaves /var/lib/anna/x alone.
    const Case cases[] = {
        {"white space runs become one blank", "a\tb\n\nc   d\r\ne", "", "a b c d e"},
        {"Unicode white space splits too", "a\u00A0b\u2003c\u3000d\u0085e", "", "a b c d e"},
        {"leading and trailing white space give no words", "  a b  ", "", "a b"},
        {"a Windows users folder", "open C:\\Users\\Ann\\game.log failed", "", "open <path> failed"},
        {"the users folder in another case", "c:\\USERS\\ann\\x", "", "<path>"},
        {"a source under a Windows users folder", "C:/Users/Ann/src/main.rs:10", "", "<path>"},
        {"a Linux home folder", "/home/ann/.local/share/x.json", "", "<path>"},
        {"home in capitals", "/HOME/ann/x", "", "<path>"},
        {"the home folder from HOME", "/var/lib/ann/.local/share/x", "/var/lib/ann", "<path>"},
        {"HOME itself", "cd /var/lib/ann", "/var/lib/ann/", "cd <path>"},
        {"a longer name beside HOME", "/var/lib/anna/x", "/var/lib/ann", "/var/lib/anna/x"},
        {"HOME of / matches nothing", "/usr/lib/x", "/", "/usr/lib/x"},
        {"a URL loses its query", "GET https://play.example/api?token=secret done", "", "GET https://play.example/api done"},
        {"a word that starts with a question mark", "a ?b c", "", "a  c"},
        {"32 token bytes", "key " + token32, "", "key <redacted>"},
        {"31 token bytes", std::string(31, 'a'), "", std::string(31, 'a')},
        {"token bytes with -_=+/", "ab-_=+/" + std::string(25, '9'), "", "<redacted>"},
        {"a long word with a full stop", token32 + ".", "", token32 + "."},
        {"a long word with a colon", token32 + ":", "", token32 + ":"},
        {"a token cut at its query", token32 + "?x=1", "", "<redacted>"},
        {"invalid UTF-8 is replaced", "bad \xC3\x28 byte", "", "bad \xEF\xBF\xBD( byte"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(scrub_text(c.text, 500, c.home), c.scrubbed) << c.name;
}

TEST(Scrub, CutsToTheLimitInCharacters)
{
    std::string long_text;
    // Each round adds 4 characters in 6 bytes, 800 characters in all, so a limit counted in bytes
    // would give a different cut.
    for (int i = 0; i < 200; ++i)
        long_text += "\u00E9t\u00E9 ";
    auto cut = scrub_text(long_text, 500, "");
    size_t characters = 0;
    // UTF-8 continuation bytes have the top bits 10; counting the other bytes counts characters.
    for (unsigned char c : cut)
        characters += (c & 0xC0) != 0x80;
    EXPECT_EQ(characters, 500u);
    EXPECT_TRUE(long_text.starts_with(cut));
    EXPECT_EQ(scrub_text("abc def", 4, ""), "abc ");
    EXPECT_EQ(scrub_text("abc def", 300, ""), "abc def");
}

TEST(Scrub, TellsTokenLikeWords)
{
    EXPECT_TRUE(is_token_like("AZaz09-_=+/"));
    // Length plays no part here: an empty word has no byte outside the set, so it passes.
    EXPECT_TRUE(is_token_like(""));
    for (auto word : {"a.b", "a:b", "a b", "a\\b", "\xC3\xA9"})
        EXPECT_FALSE(is_token_like(word)) << word;
}
