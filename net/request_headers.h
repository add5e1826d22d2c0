#pragma once

#include "base/error.h"
#include "base/headers.h"

#include <string>
#include <string_view>
#include <vector>

namespace cv {

inline constexpr std::string_view live_user_agent = "Corvantis-Desktop/0.2.26";

// The header lines curl sends for a request: X-CV-Desktop, then the caller's headers in
// order (a later one replaces the value of an earlier one of the same name), then the
// user agent and Accept where the caller set none. Lines that cancel curl's own
// Content-Type and Expect are added unless the caller set those. A name that is not a
// token or a value with control characters is refused; the error never holds the value.
Result<std::vector<std::string>> request_header_lines(const Headers& extra);

} // namespace cv
