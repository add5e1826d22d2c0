/*
 * Passes a page request to the live server with the session token added, and filters what goes
 * each way: only listed headers pass, and links to the live server become local paths. The reply
 * is also inspected for the end of the session, which then ends here too. A request that gets no
 * reply becomes a 502 answer.
 */
#include "appserver/forwarding.h"

#include "appserver/answers.h"
#include "base/http_text.h"
#include "net/live_origin.h"
#include "net/live_request.h"

namespace cv {

namespace {

// Counted in characters, so valid UTF-8 may take up to 960 bytes.
constexpr size_t page_user_agent_limit = 240;

// The first `count` characters of UTF-8 text; a character is never split.
std::string_view first_characters(std::string_view text, size_t count)
{
    size_t end = 0;
    size_t seen = 0;
    while (end < text.size() && seen < count) {
        // Takes one lead byte, then its continuation bytes, whose top two bits are 10. For "aé"
        // and a count of 2, `end` goes to 1 and then to 3.
        ++end;
        while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
            ++end;
        ++seen;
    }
    return text.substr(0, end);
}

Headers forwarded_headers(const DesktopState& state, const AppRequest& request, const std::optional<std::string>& token)
{
    Headers headers;
    // Other page headers, cookies among them, are dropped here.
    for (std::string_view name : {"Content-Type", "Accept", "Range", "If-None-Match", "If-Modified-Since"}) {
        if (auto value = find_header(request.headers, name))
            headers.emplace_back(std::string(name), *value);
    }
    if (request.path == "/api/client-error") {
        auto page_agent = find_header(request.headers, "user-agent").value_or("");
        auto agent = std::string(first_characters(page_agent, page_user_agent_limit)) + " Corvantis-Desktop/" + state.settings.version;
        // Trimming removes the leading blank that is left when the page sent no agent.
        headers.emplace_back("User-Agent", std::string(trim_white_space(agent)));
    }
    if (token)
        headers.emplace_back("Authorization", "Bearer " + *token);
    return headers;
}

} // namespace

std::string rewrite_location(std::string_view location, std::string_view origin)
{
    if (!location.starts_with(origin))
        return std::string(location);
    auto rest = location.substr(origin.size());
    // What follows the origin must start a path, query or fragment. A rest of ".org/x" means a
    // longer host name and ":8080/x" another port, so those links stay whole, while "/x" is cut
    // out.
    if (!rest.empty() && rest[0] != '/' && rest[0] != '?' && rest[0] != '#')
        return std::string(location);
    return std::string(rest);
}

AppResponse forward_to_live_server(DesktopState& state, const AppRequest& request)
{
    // One copy of the token serves both the request and the check of its reply, so a request sent
    // without a token cannot end a session.
    auto token = session_token(state);
    std::string url = state.settings.origin + request.path;
    if (!request.query.empty())
        url += "?" + request.query;
    // Other methods send a body even when it is empty.
    bool has_body = request.method != "GET" && request.method != "HEAD";
    auto reply = live_request(LiveRequest{
        .method = request.method,
        .url = std::move(url),
        .headers = forwarded_headers(state, request, token),
        .body = has_body ? std::optional<std::string>(request.body) : std::nullopt,
        .timeout = std::chrono::seconds(60),
    });
    if (!reply)
        return bytes_response(502, plain_text_type, "game server unavailable: " + reply.error().message);

    // The count and the session check need the body, so both come before it is moved into the
    // answer.
    state.proxied_bytes += reply->body.size();
    if (token && session_gone(request.path, reply->status, reply->body))
        end_session(state);

    AppResponse answer{reply->status, {{"X-Content-Type-Options", "nosniff"}}, std::move(reply->body)};
    for (std::string_view name : {"content-type", "cache-control", "etag", "last-modified", "content-range", "accept-ranges"}) {
        if (auto value = find_header(reply->headers, name))
            answer.headers.emplace_back(std::string(name), *value);
    }
    if (auto location = find_header(reply->headers, "location"))
        answer.headers.emplace_back("Location", rewrite_location(*location, state.settings.origin));
    if (find_header(reply->headers, "content-type").value_or("").starts_with("text/html"))
        answer.headers.emplace_back("Content-Security-Policy", page_csp(state.settings.origin));
    return answer;
}

} // namespace cv
