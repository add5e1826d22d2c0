/*
 * Runs one sign-in from start to finish on the calling thread. A fresh verifier and challenge are
 * made, the browser is sent off with the challenge and the listener's port, and the query it
 * brings back is reduced to a code. That code and the verifier are then posted for a token. Each
 * step needs the result of the one before, so the first failure ends the sign-in.
 */
#include "signin/browser_sign_in.h"

#include "net/live_request.h"
#include "records/compact_json.h"
#include "signin/loopback_listener.h"
#include "signin/pkce.h"
#include "signin/sign_in_callback.h"

namespace cv {

namespace {

Result<std::string> browser_callback(const LiveServerOrigin& origin, const LinkOpener& opener, std::string_view challenge, SignInTimes times)
{
    // The listener comes first because its port goes into the start URL; a browser that returns
    // early waits in the listen queue.
    auto listener = CV_TRY(LoopbackListener::open());
    CV_TRY(opener(origin + "/auth/desktop/start?port=" + std::to_string(listener.port()) + "&challenge=" + std::string(challenge)));
    // Counted from the opener's return, so time spent launching the browser is not taken from the
    // wait.
    auto deadline = std::chrono::steady_clock::now() + times.whole;
    return listener.wait_for_callback(deadline, times.per_connection);
}

Result<Token> exchange_code(const LiveServerOrigin& origin, const std::string& code, const std::string& verifier)
{
    auto response = live_request(LiveRequest{
        .method = "POST",
        .url = origin + "/auth/desktop/token",
        .headers = {{"Content-Type", "application/json"}},
        .body = write_compact_json({{"code", code}, {"verifier", verifier}}),
        .timeout = std::chrono::seconds(20),
    });
    if (!response)
        return fail("The game server is not reachable (" + response.error().message + ").");
    // Only the status number enters the message, not the body. A 204 is refused too, since a token
    // has to follow.
    if (response->status != 200)
        return fail("Sign-in refused by the server (" + std::to_string(response->status) + ").");
    auto reply = read_reply(response->body);
    if (!reply)
        return fail("The server's answer was not understood.");
    // The origin is kept in the token because a stored session is later accepted only for the
    // origin that issued it.
    return Token{.token = std::move(reply->token), .expires_at = reply->expires_at, .name = std::move(reply->name), .server = origin};
}

} // namespace

Result<Token> sign_in_via_browser(const LiveServerOrigin& origin, const LinkOpener& opener, SignInTimes times)
{
    auto pkce = CV_TRY(make_pkce());
    auto query = CV_TRY(browser_callback(origin, opener, pkce.challenge, times));
    auto code = CV_TRY(callback_code(query));
    return exchange_code(origin, code, pkce.verifier);
}

} // namespace cv
