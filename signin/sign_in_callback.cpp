/*
 * Interprets the browser's return: picks the query out of the request line, chooses the page to
 * show and extracts the code or a message for the user.
 */
#include "signin/sign_in_callback.h"

#include "signin/query_param.h"

namespace cv {

// Pins the page sizes in bytes, so a change to either text fails to compile until its number here
// is changed too.
static_assert(signed_in_page.size() == 300);
static_assert(sign_in_not_finished_page.size() == 307);

std::optional<std::string_view> captured_query(std::string_view request_line)
{
    while (!request_line.empty() && std::string_view(" \t\r\n\f\v").find(request_line.back()) != std::string_view::npos)
        request_line.remove_suffix(1);
    // Split at single blanks: "GET  /captured" has an empty target and is not the callback.
    size_t method_end = request_line.find(' ');
    // The method is compared with case. "GET /captured?code=abc HTTP/1.1" leaves the target
    // "/captured?code=abc" and gives "code=abc".
    if (method_end == std::string_view::npos || request_line.substr(0, method_end) != "GET")
        return std::nullopt;
    std::string_view target = request_line.substr(method_end + 1);
    target = target.substr(0, target.find(' '));
    size_t question = target.find('?');
    if (target.substr(0, question) != "/captured")
        return std::nullopt;
    // An empty query is still a match and ends the listener's wait; only an absent result lets it
    // go on.
    return question == std::string_view::npos ? std::string_view() : target.substr(question + 1);
}

std::string_view callback_page(std::string_view query)
{
    return query_param(query, "code") ? signed_in_page : sign_in_not_finished_page;
}

Result<std::string> callback_code(std::string_view query)
{
    // Only "cancelled" has its own message; other error values are not repeated to the user.
    if (auto error = query_param(query, "error"))
        return fail(*error == "cancelled" ? "Discord sign-in was cancelled." : "Discord sign-in did not complete.");
    auto code = query_param(query, "code");
    if (!code)
        return fail("Discord sign-in did not complete.");
    return std::string(*code);
}

} // namespace cv
