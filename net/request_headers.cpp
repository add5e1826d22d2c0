#include "net/request_headers.h"

#include "base/http_text.h"
#include "base/version.h"

#include <algorithm>
#include <cstdint>

namespace cv {

static_assert(live_user_agent.ends_with(app_version));

namespace {

std::string line_for(const std::string& name, const std::string& value)
{
    // curl drops a header given as "Name:"; "Name;" sends it with an empty value.
    return value.empty() ? name + ";" : name + ": " + value;
}

} // namespace

Result<std::vector<std::string>> request_header_lines(const Headers& extra)
{
    Headers merged{{"X-CV-Desktop", std::string(app_version)}};
    for (const auto& [name, value] : extra) {
        if (!is_http_token(name))
            return fail("invalid request header name");
        if (!is_sendable_header_value(value))
            return fail("invalid value for request header " + name);
        auto same = std::ranges::find_if(merged, [&](const auto& header) { return same_header_name(header.first, name); });
        if (same != merged.end())
            same->second = value;
        else
            merged.emplace_back(name, value);
    }

    std::vector<std::string> lines;
    for (const auto& [name, value] : merged)
        lines.push_back(line_for(name, value));
    if (!find_header(merged, "User-Agent"))
        lines.push_back(line_for("User-Agent", std::string(live_user_agent)));
    if (!find_header(merged, "Accept"))
        lines.push_back("Accept: */*");
    // curl would add a form Content-Type to a POST body and Expect: 100-continue to a large one.
    if (!find_header(merged, "Content-Type"))
        lines.push_back("Content-Type:");
    if (!find_header(merged, "Expect"))
        lines.push_back("Expect:");
    return lines;
}

} // namespace cv
