#include "appserver/app_entry.h"

#include "appserver/header_text.h"
#include "appserver/router.h"
#include "base/log.h"
#include "signin/http_text.h"

#include <atomic>
#include <chrono>
#include <system_error>
#include <thread>

namespace cv {

namespace {

// Written once by set-up before anything reads them; read without locks afterwards.
std::atomic<std::shared_ptr<AppHandle>> g_app_handle;
std::atomic<std::shared_ptr<DesktopState>> g_desktop_state;

template <class T>
void publish_once(std::atomic<std::shared_ptr<T>>& slot, std::shared_ptr<T> value)
{
    std::shared_ptr<T> empty;
    slot.compare_exchange_strong(empty, std::move(value));
}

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

void publish_app_handle(std::shared_ptr<AppHandle> handle) { publish_once(g_app_handle, std::move(handle)); }
void publish_desktop_state(std::shared_ptr<DesktopState> state) { publish_once(g_desktop_state, std::move(state)); }
std::shared_ptr<AppHandle> published_app_handle() { return g_app_handle.load(); }
std::shared_ptr<DesktopState> published_desktop_state() { return g_desktop_state.load(); }

std::pair<std::string, std::string> split_target(std::string_view target)
{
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
    for (const auto& [name, value] : response.headers)
        valid = valid && sendable_header(name, value);
    if (!valid)
        return AppResponse{500, {}, {}};
    return response;
}

void quit_soon(const std::shared_ptr<AppHandle>& handle)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    if (!handle->has_main_window() || !handle->close_main_window())
        handle->exit(0);
}

void serve_app_request(IncomingRequest request, const Responder& responder)
{
    auto state = published_desktop_state();
    if (!state)
        return responder(starting());
    auto [path, query] = split_target(request.target);
    if (path == "/__desktop/quit" && request.method == "POST") {
        auto handle = published_app_handle();
        if (!handle)
            return responder(starting());
        bool delayed = true;
        try {
            std::thread([handle] { quit_soon(handle); }).detach();
        } catch (const std::system_error&) {
            delayed = false;
        }
        responder(AppResponse{202, {{"Content-Type", "application/json"}}, "{\"ok\":true}"});
        // Without a thread for the delay, this request's own thread closes the program.
        if (!delayed)
            quit_soon(handle);
        return;
    }
    AppRequest routed{
        std::move(request.method),
        std::move(path),
        std::move(query),
        cleaned_headers(std::move(request.headers)),
        std::move(request.body),
    };
    responder(routed_answer(state, routed));
}

void app_protocol(IncomingRequest request, Responder responder)
{
    auto shared_responder = std::make_shared<Responder>(std::move(responder));
    try {
        std::thread([request = std::move(request), shared_responder]() mutable noexcept {
            serve_app_request(std::move(request), *shared_responder);
        }).detach();
    } catch (const std::system_error&) {
        (*shared_responder)(AppResponse{503, {}, "busy"});
    }
}

} // namespace cv
