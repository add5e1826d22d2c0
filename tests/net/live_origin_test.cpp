/*
 * Checks how the server origin is chosen from an environment value or the built-in default, and
 * how the websocket origin and the page's content security policy follow from it. Most checks are
 * tables of input and expected text for functions that need no server.
 */
#include "net/live_origin.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace cv {
namespace {

const std::string builtin(builtin_server_origin);

TEST(ServerOrigin, TakesAUsableEnvironmentValueAndFallsBackToTheBuiltInOrigin)
{
    struct Case {
        std::optional<std::string_view> env_value;
        std::string origin;
    };
    const Case cases[] = {
        {std::nullopt, builtin},
        {"", builtin},
        {"   \t ", builtin},
        {"https://live.example.test", "https://live.example.test"},
        {"  https://live.example.test  ", "https://live.example.test"},
        {"\thttp://127.0.0.1:8080/\n", "http://127.0.0.1:8080"},
        {"https://live.example.test///", "https://live.example.test"},
        {" https://live.example.test/ / ", "https://live.example.test/ "},
        {"https://live.example.test/base/", "https://live.example.test/base"},
        {"\u00a0https://live.example.test\u3000", "https://live.example.test"},
        {"HTTPS://live.example.test", builtin},
        {"Http://live.example.test", builtin},
        {"ftp://live.example.test", builtin},
        {"ws://live.example.test", builtin},
        {"live.example.test", builtin},
        {"https://", builtin},
        {"https://live.example.test/\xff", builtin},
        {"https://live.example.test\xc3", builtin},
    };
    for (const auto& c : cases) {
        // An unset variable is shown as <unset> to tell it from an empty one.
        SCOPED_TRACE(std::string(c.env_value.value_or("<unset>")));
        EXPECT_EQ(server_origin_from(c.env_value), c.origin);
    }
}

TEST(ServerOrigin, ReadsCvDesktopServer)
{
    ::setenv("CV_DESKTOP_SERVER", " http://127.0.0.1:9/ ", 1);
    EXPECT_EQ(server_origin(), "http://127.0.0.1:9");
    ::unsetenv("CV_DESKTOP_SERVER");
    // The second answer differs within one process, so the variable must be read on each call and
    // not remembered from the first.
    EXPECT_EQ(server_origin(), builtin);
}

TEST(ServerOrigin, BuiltInOriginIsHttpsWithoutTrailingSlash)
{
    EXPECT_TRUE(builtin.starts_with("https://"));
    EXPECT_FALSE(builtin.ends_with("/"));
    // This would hold for a rejected value too, as the fallback is the same text; the form of the
    // origin is therefore checked separately above.
    EXPECT_EQ(server_origin_from(builtin), builtin);
}

TEST(WebsocketOrigin, SwapsHttpSchemesForSocketSchemes)
{
    // The match on the scheme is case-sensitive, and text without a lower-case http or https
    // scheme comes back unchanged, the empty one included.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"https://live.example.test", "wss://live.example.test"},
        {"http://127.0.0.1:8080", "ws://127.0.0.1:8080"},
        {"HTTPS://live.example.test", "HTTPS://live.example.test"},
        {"wss://live.example.test", "wss://live.example.test"},
        {"", ""},
    };
    for (const auto& [origin, expected] : cases)
        EXPECT_EQ(websocket_origin(origin), expected) << origin;
}

TEST(PageCsp, NamesTheLiveServerSocketOriginInConnectSrc)
{
    // The whole policy is compared, so a change to any directive shows up here. Between the two
    // calls just the socket origin in connect-src differs: https gives wss, http gives ws.
    EXPECT_EQ(page_csp("https://live.example.test"),
        "default-src 'self'; script-src 'self'; style-src 'self' 'unsafe-inline'; img-src 'self' data: blob:; "
        "connect-src 'self' wss://live.example.test ipc: http://ipc.localhost; font-src 'self'; object-src 'none'; "
        "base-uri 'none'; form-action 'self'; frame-ancestors 'none'");
    EXPECT_EQ(page_csp("http://127.0.0.1:8080"),
        "default-src 'self'; script-src 'self'; style-src 'self' 'unsafe-inline'; img-src 'self' data: blob:; "
        "connect-src 'self' ws://127.0.0.1:8080 ipc: http://ipc.localhost; font-src 'self'; object-src 'none'; "
        "base-uri 'none'; form-action 'self'; frame-ancestors 'none'");
}

TEST(WindowTitle, IsTheProductName)
{
    EXPECT_EQ(window_title(), "Corvantis");
}

} // namespace
} // namespace cv
