/*
 * Carries a request to the router and its answer back to the responder. app_protocol moves the
 * work to a detached thread, where serve_app_request splits the address, cleans the headers and
 * calls the router through routed_answer. There exceptions become a 500, and sendable replaces an
 * answer that could not be written as HTTP.
 */
#include "appserver/app_entry.h"

#include "appserver/router.h"
#include "base/http_text.h"
#include "base/log.h"

#include <system_error>
#include <thread>

namespace cv {

namespace {

AppResponse starting()
{
    return AppResponse{503, {}, "starting"};
}

bool sendable_value_byte(unsigned char c)
{
    return c == '\t' || (c >= 32 && c <= 126);
}

bool sendable_header(const std::string& name, const std::string& value)
{
    return is_http_token(name) && is_sendable_header_value(value);
}

// Clears a value as a whole at its first bad byte rather than dropping that byte, and keeps the
// name, so a lookup finds an empty header and not an altered one.
Headers cleaned_headers(Headers headers)
{
    for (auto& [name, value] : headers) {
        name = ascii_lower_case(name);
        for (unsigned char c : value) {
            if (!sendable_value_byte(c)) {
                value.clear();
                break;
            }
        }
    }
    return headers;
}

// The text with every byte a log line must not carry replaced by "?".
std::string printable(std::string_view text)
{
    std::string shown(text);
    for (char& c : shown) {
        if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) > 126)
            c = '?';
    }
    return shown;
}

void report_fault(const AppRequest& request, const char* fault) noexcept
{
    // Building the log text allocates and can throw. In a noexcept function that would end the
    // program, so a failed log line is given up and the 500 still goes out.
    try {
        log_line("request failed (" + printable(request.method) + " " + printable(request.path) + "): " + fault);
    } catch (...) {
    }
}

// A fault inside the router (an allocation that fails, a bug) ends this request with 500,
// never the program.
AppResponse routed_answer(const std::shared_ptr<DesktopState>& state, const AppRequest& request) noexcept
{
    try {
        return sendable(handle_request(state, request));
    } catch (const std::exception& error) {
        report_fault(request, error.what());
    } catch (...) {
        report_fault(request, "unknown exception");
    }
    return AppResponse{500, {}, {}};
}

} // namespace

std::string_view address_target(std::string_view address)
{
    if (address.starts_with('/'))
        return address;
    auto scheme_end = address.find("://");
    auto rest = scheme_end == std::string_view::npos ? address : address.substr(scheme_end + 3);
    // A query may follow the host directly: "host?x=1" gives "?x=1", and split_target then turns
    // its empty path into "/".
    auto target_start = rest.find_first_of("/?");
    return target_start == std::string_view::npos ? std::string_view() : rest.substr(target_start);
}

std::pair<std::string, std::string> split_target(std::string_view target)
{
    // Without a "?" the position is npos, and substr takes the whole target. "/a?b?c" gives the
    // path "/a" and the query "b?c".
    auto question = target.find('?');
    std::string path(target.substr(0, question));
    std::string query = question == std::string_view::npos ? std::string() : std::string(target.substr(question + 1));
    if (path.empty())
        path = "/";
    return {std::move(path), std::move(query)};
}

AppResponse sendable(AppResponse response)
{
    bool valid = response.status >= 100 && response.status <= 999;
    // One header that cannot be sent rejects the entire answer, body included.
    for (const auto& [name, value] : response.headers)
        valid = valid && sendable_header(name, value);
    if (!valid)
        return AppResponse{500, {}, {}};
    return response;
}

void serve_app_request(const std::shared_ptr<DesktopState>& state, AppRequest request, const Responder& responder)
{
    if (!state)
        return responder(starting());
    auto [path, query] = split_target(address_target(request.address));
    request.path = std::move(path);
    request.query = std::move(query);
    request.headers = cleaned_headers(std::move(request.headers));
    responder(routed_answer(state, request));
}

void app_protocol(std::shared_ptr<DesktopState> state, AppRequest request, Responder responder)
{
    // Shared with the thread instead of moved into it: if std::thread throws, the request and
    // state are already moved away, and the catch block still needs a responder to answer "busy".
    auto shared_responder = std::make_shared<Responder>(std::move(responder));
    try {
        // The thread is never joined, so it owns all it uses, the state through its shared_ptr.
        // The lambda is noexcept, so a responder that throws ends the program.
        std::thread([state = std::move(state), request = std::move(request), shared_responder]() mutable noexcept {
            serve_app_request(state, std::move(request), *shared_responder);
        }).detach();
    } catch (const std::system_error&) {
        (*shared_responder)(AppResponse{503, {}, "busy"});
    }
}

} // namespace cv
