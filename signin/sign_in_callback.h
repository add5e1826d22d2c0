#pragma once

#include "base/error.h"

#include <optional>
#include <string>
#include <string_view>

namespace cv {

// The browser's return to the loopback listener at the end of a sign-in, and the two pages
// it shows there.

inline constexpr std::string_view signed_in_page =
    "<!doctype html><meta charset=utf-8><title>Corvantis</title><style>body{font:16px system-ui,sans-serif;"
    "background:#0d1b2a;color:#e6f4ff;display:grid;place-items:center;min-height:90vh}main{text-align:center}"
    "</style><main><h1>Signed in</h1><p>You can close this tab and go back to Corvantis.</p></main>";

inline constexpr std::string_view sign_in_not_finished_page =
    "<!doctype html><meta charset=utf-8><title>Corvantis</title><style>body{font:16px system-ui,sans-serif;"
    "background:#0d1b2a;color:#e6f4ff;display:grid;place-items:center;min-height:90vh}main{text-align:center}"
    "</style><main><h1>Sign-in not finished</h1><p>Close this tab and try again from Corvantis.</p></main>";

// The query of a request line that is a GET of "/captured" (empty when it has none);
// nothing for every other request, which the listener answers "404 Not Found".
std::optional<std::string_view> captured_query(std::string_view request_line);

// "Signed in" when the query carries a code, else "Sign-in not finished".
std::string_view callback_page(std::string_view query);

// The code to exchange, or the message for the user when the query carries an error or no
// code. An error wins over a code.
Result<std::string> callback_code(std::string_view query);

} // namespace cv
