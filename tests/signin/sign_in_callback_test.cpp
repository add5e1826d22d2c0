/*
 * Tests how the browser's return from a sign-in is read. captured_query() takes the query out of
 * the HTTP request line, then callback_page() chooses the page to show and callback_code() gives
 * the code or an error; query_param() is the lookup by name. Each is checked against a table of
 * inputs.
 */
#include "signin/query_param.h"
#include "signin/sign_in_callback.h"

#include <gtest/gtest.h>

namespace cv {
namespace {

TEST(QueryParam, FindsTheFirstPieceNamedExactlyAndTakesItsValueAsItStands)
{
    struct Case {
        std::string_view query;
        std::string_view name;
        std::optional<std::string_view> value;
    };
    // Values are not decoded, so "a%2Fb+c" comes back unchanged, and only the first '=' splits a
    // piece, so "code=a=b" gives "a=b". A piece without '=' is passed over, while "code=" is found
    // with an empty value.
    const Case cases[] = {
        {"code=abc", "code", "abc"},
        {"state=1&code=abc&code=def", "code", "abc"},
        {"code=a%2Fb+c", "code", "a%2Fb+c"},
        {"code=a=b", "code", "a=b"},
        {"code=", "code", ""},
        {"code&code=x", "code", "x"},
        {"Code=x", "code", std::nullopt},
        {"codes=x", "code", std::nullopt},
        {"", "code", std::nullopt},
        {"&&", "code", std::nullopt},
        {"a=1&&code=2", "code", "2"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(query_param(c.query, c.name), c.value) << c.query << " / " << c.name;
}

TEST(SignInCallback, OnlyAGetOfCapturedIsTheCallback)
{
    struct Case {
        std::string_view line;
        std::optional<std::string_view> query;
    };
    // An empty query still means the callback was called; nullopt means another request. The query
    // starts at the first '?', so a second one belongs to it. Method, path and the single space
    // must match exactly.
    const Case cases[] = {
        {"GET /captured?code=abc HTTP/1.1\r\n", "code=abc"},
        {"GET /captured HTTP/1.1\r\n", ""},
        {"GET /captured\n", ""},
        {"GET /captured?a=1?b=2 HTTP/1.1\r\n", "a=1?b=2"},
        {"GET /captured/ HTTP/1.1\r\n", std::nullopt},
        {"GET /captured/?code=abc HTTP/1.1\r\n", std::nullopt},
        {"GET /favicon.ico HTTP/1.1\r\n", std::nullopt},
        {"POST /captured?code=abc HTTP/1.1\r\n", std::nullopt},
        {"get /captured?code=abc HTTP/1.1\r\n", std::nullopt},
        {"GET  /captured?code=abc HTTP/1.1\r\n", std::nullopt},
        {"GET\r\n", std::nullopt},
        {"\r\n", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(captured_query(c.line), c.query) << c.line;
}

TEST(SignInCallback, TheErrorComesBeforeTheCodeAndThePageFollowsTheCode)
{
    struct Case {
        std::string_view query;
        std::string_view page;
        Result<std::string> outcome;
    };
    // Page and outcome can differ: "code=abc&error=cancelled" shows the signed-in page, yet the
    // outcome is the cancellation. An error that is present but empty still beats the code, and
    // only the exact word "cancelled" gets the cancelled message.
    const Case cases[] = {
        {"code=abc", signed_in_page, "abc"},
        {"", sign_in_not_finished_page, fail("Discord sign-in did not complete.")},
        {"state=xyz", sign_in_not_finished_page, fail("Discord sign-in did not complete.")},
        {"error=cancelled", sign_in_not_finished_page, fail("Discord sign-in was cancelled.")},
        {"error=access_denied", sign_in_not_finished_page, fail("Discord sign-in did not complete.")},
        {"error=Cancelled", sign_in_not_finished_page, fail("Discord sign-in did not complete.")},
        {"code=abc&error=cancelled", signed_in_page, fail("Discord sign-in was cancelled.")},
        {"error=&code=abc", signed_in_page, fail("Discord sign-in did not complete.")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(callback_page(c.query), c.page) << c.query;
        auto outcome = callback_code(c.query);
        // Stops the test on a mismatch, since the lines below read the value or the error from
        // both sides.
        ASSERT_EQ(outcome.has_value(), c.outcome.has_value()) << c.query;
        if (outcome)
            EXPECT_EQ(*outcome, *c.outcome) << c.query;
        else
            EXPECT_EQ(outcome.error().message, c.outcome.error().message) << c.query;
    }
}

TEST(SignInCallback, PagesSayWhatHappened)
{
    // Looks for the heading and text as one run of markup, so any change between them fails too.
    EXPECT_NE(signed_in_page.find("<h1>Signed in</h1><p>You can close this tab and go back to Corvantis.</p>"), std::string_view::npos);
    EXPECT_NE(sign_in_not_finished_page.find("<h1>Sign-in not finished</h1><p>Close this tab and try again from Corvantis.</p>"), std::string_view::npos);
    EXPECT_TRUE(signed_in_page.starts_with("<!doctype html><meta charset=utf-8><title>Corvantis</title>"));
}

} // namespace
} // namespace cv
