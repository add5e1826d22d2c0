/*
 * Builds the state that request threads and workers share, and guards its two changing parts, the
 * update hook and the session, each with its own shared mutex. The read functions hand out copies,
 * so no lock is held while a caller uses a token or a hook. Signing out takes the token, revokes
 * it over the network and only then ends the session.
 */
#include "appserver/desktop_state.h"

#include "appserver/art_index_loop.h"
#include "appserver/cache/cache_workers.h"
#include "appserver/cache/cached_art_bytes.h"
#include "base/named_thread.h"
#include "net/live_request.h"

#include <mutex>

namespace cv {

std::shared_ptr<DesktopState> new_desktop_state(DesktopSettings settings, AssetLookup asset_lookup, LinkOpener open_link,
    std::shared_ptr<SecretStore> secrets)
{
    auto state = std::make_shared<DesktopState>();
    state->cache = open_response_cache(settings.cache_dir);
    state->art = open_art_store(settings.origin, settings.installed_art_dir, settings.cache_dir / "art",
        std::make_shared<CachedArtBytes>(settings.origin, state->cache));
    // Moved only now, because the cache and the art store above still read the settings; the steps
    // below must read `state->settings`.
    state->settings = std::move(settings);
    state->asset_lookup = std::move(asset_lookup);
    state->open_link = std::move(open_link);
    state->session_store = SessionStore(std::move(secrets), state->settings.data_dir);
    state->session = state->session_store.load_session(state->settings.origin);
    state->clock = std::make_shared<SystemClock>();
    return state;
}

void start_desktop_workers(const std::shared_ptr<DesktopState>& state)
{
    (void)start_named_thread("art-index", [state] { art_index_loop(state); });
    (void)start_named_thread("cache-tidy", [state] { cache_tidy(state); });
}

void set_update_hook(DesktopState& state, std::shared_ptr<UpdateHook> hook)
{
    std::unique_lock lock(state.update_hook_lock);
    state.update_hook = std::move(hook);
}

std::shared_ptr<UpdateHook> update_hook(const DesktopState& state)
{
    std::shared_lock lock(state.update_hook_lock);
    // The returned share keeps the hook alive for the caller even if `set_update_hook` replaces it
    // meanwhile.
    return state.update_hook;
}

std::optional<std::string> session_token(const DesktopState& state)
{
    std::shared_lock lock(state.session_lock);
    if (!state.session)
        return std::nullopt;
    return state.session->token;
}

void end_session(DesktopState& state)
{
    {
        // The lock covers only the reset, so readers of the session need not wait for the stored
        // copy to be forgotten.
        std::unique_lock lock(state.session_lock);
        state.session.reset();
    }
    state.session_store.forget_session();
}

void sign_out(DesktopState& state)
{
    // The token has to be read before `end_session` clears it; with no session there is nothing to
    // revoke.
    if (auto token = session_token(state)) {
        (void)live_request(LiveRequest{
            .method = "POST",
            .url = state.settings.origin + "/auth/desktop/revoke",
            .headers = {{"Authorization", "Bearer " + *token}},
            .body = std::string(),
            .timeout = std::chrono::seconds(5),
        });
    }
    end_session(state);
}

bool session_gone(std::string_view path, uint16_t status, std::string_view body)
{
    if (path.size() < 6)
        return false;
    // A 401 from a path outside "/auth/" does not count as the end of the session.
    if (status == 401 && path.starts_with("/auth/"))
        return true;
    return path == "/auth/session" && body.find("\"user\":null") != std::string_view::npos;
}

} // namespace cv
