/*
 * Answers the page's requests about the session, which lives in the shared state behind
 * `session_lock`. Signing in fills it from the browser flow, the socket request trades its token
 * for a ticket, and signing out or a 401 on that trade empties it. The lock is held just to copy
 * or replace the session, never across a network call.
 */
#include "appserver/session_requests.h"

#include "appserver/answers.h"
#include "art/art_stats.h"
#include "base/log.h"
#include "net/live_request.h"
#include "signin/browser_sign_in.h"

#include <mutex>

namespace cv {

AppResponse info_request(DesktopState& state)
{
    nlohmann::json name = nullptr;
    bool signed_in = false;
    {
        // The flag and the name are read under one lock, so they describe the same session;
        // without one the name stays null.
        std::shared_lock lock(state.session_lock);
        if (state.session) {
            signed_in = true;
            name = state.session->name;
        }
    }
    auto art_index = art_index_id(*state.art);
    return json_response(200, nlohmann::json{
        {"artIndex", art_index ? nlohmann::json(*art_index) : nlohmann::json(nullptr)},
        {"bundled", installed_file_count(*state.art)},
        {"experimental", false},
        {"name", std::move(name)},
        {"server", state.settings.origin},
        {"signedIn", signed_in},
        {"version", state.settings.version},
    });
}

AppResponse ws_url_request(DesktopState& state)
{
    auto token = session_token(state);
    if (!token)
        return json_error(401, "Sign in with Discord first.");
    auto response = live_request(LiveRequest{
        .method = "POST",
        .url = state.settings.origin + "/auth/desktop/ws-ticket",
        .headers = {{"Authorization", "Bearer " + *token}},
        .body = std::string(),
        .timeout = std::chrono::seconds(10),
    });
    if (!response)
        return json_error(502, "The game server is not reachable (" + response.error().message + ").");
    // The server has already refused the token, so the session is ended without the revoke call
    // that `sign_out` makes.
    if (response->status == 401) {
        end_session(state);
        return json_error(401, "Your sign-in expired; sign in again.");
    }
    if (response->status != 200)
        return json_error(502, "The game server is not reachable (" + std::to_string(response->status) + ").");
    auto ticket = read_t(response->body);
    if (!ticket)
        return json_error(502, "The server's answer was not understood.");
    return json_response(200, nlohmann::json{{"url", websocket_origin(state.settings.origin) + "/ws?wst=" + ticket->ticket}});
}

AppResponse sign_in_request(DesktopState& state)
{
    // The exchange sets the flag and returns its old value in one step: of two requests at once,
    // one sees false and goes on, the other sees true and gets the 409.
    if (state.sign_in_open.exchange(true))
        return json_error(409, "A sign-in is already open in your browser.");
    // The lambda limits the life of the guard, so the flag is cleared as soon as the browser step
    // returns, before the token is stored.
    auto token = [&state] {
        // Cleared on every way out, so a failed sign-in never blocks the next one.
        struct Reopen {
            std::atomic<bool>& open;
            ~Reopen() { open = false; }
        } reopen{state.sign_in_open};
        return sign_in_via_browser(state.settings.origin, [&state](std::string_view url) { return state.open_link(url); });
    }();
    if (!token)
        return json_error(400, token.error().message);

    // Kept in the credential store in the background: the system may first ask the user to
    // create or unlock a keyring, and the sign-in must not wait for that.
    state.session_store.save_session_in_background(*token, [](std::string reason) { log_line("token not kept: " + reason); });
    // Copied before the token is moved into the state, since the answer below still needs the
    // name.
    std::string name = token->name;
    {
        // Locked only for the assignment; the browser step may take long, and other requests can
        // read the session during it.
        std::unique_lock lock(state.session_lock);
        state.session = std::move(*token);
    }
    return json_response(200, nlohmann::json{{"name", std::move(name)}});
}

AppResponse sign_out_request(DesktopState& state)
{
    // The page gets "ok" even if the live server could not be reached to revoke the token.
    sign_out(state);
    return json_response(200, nlohmann::json{{"ok", true}});
}

} // namespace cv
