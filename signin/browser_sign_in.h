#pragma once

#include "base/error.h"
#include "net/live_origin.h"
#include "records/records.h"
#include "signin/link_opener.h"

#include <chrono>
#include <string_view>

namespace cv {

struct SignInTimes {
    // From opening the browser to its return to the listener.
    std::chrono::milliseconds whole = std::chrono::seconds(300);
    // For one connection to the listener to send its request line.
    std::chrono::milliseconds per_connection = std::chrono::seconds(5);
};

// Signs the user in through the system browser: opens the live server's start page with the
// opener, waits on 127.0.0.1 for the browser's return and exchanges its code, with the
// verifier that never left this process, for a session. Blocks until the sign-in ends. The
// error is a message for the user; it never holds the code, the verifier or the token.
Result<Token> sign_in_via_browser(const LiveServerOrigin& origin, const LinkOpener& opener, SignInTimes times = {});

} // namespace cv
