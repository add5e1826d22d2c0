#pragma once

#include "appserver/app_handle.h"
#include "appserver/cache/response_cache.h"
#include "appserver/update_hook.h"
#include "art/art_store.h"
#include "base/clock.h"
#include "base/error.h"
#include "records/records.h"
#include "signin/link_opener.h"
#include "signin/session_store.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <shared_mutex>
#include <string>
#include <string_view>

namespace cv {

struct DesktopSettings {
    // The live server's origin, scheme and host without a trailing "/".
    std::string origin;
    std::filesystem::path cache_dir;
    std::filesystem::path data_dir;
    std::string version;
    std::optional<std::filesystem::path> installed_art_dir;
    bool prefetch = true;
};

struct AssetFile {
    std::string bytes;
    std::string mime_type;
    // The bytes as one brotli stream, as the program carries them for its whole run.
    std::string_view stored_brotli;
};

// A file of the embedded web client by request path; callable from any thread.
using AssetLookup = std::function<std::optional<AssetFile>(std::string_view path)>;

// The state every request thread and worker shares, built once by set-up.
struct DesktopState {
    DesktopSettings settings;
    std::shared_ptr<ResponseCache> cache;
    std::shared_ptr<ArtBlobStore> art;
    AssetLookup asset_lookup;
    LinkOpener open_link;
    // The window and the way out, for the quit request; set by the program's set-up.
    std::shared_ptr<AppHandle> app;

    SessionStore session_store;
    mutable std::shared_mutex session_lock;
    std::optional<Token> session;

    std::atomic<uint64_t> proxied_bytes{0};

    mutable std::shared_mutex update_hook_lock;
    std::shared_ptr<UpdateHook> update_hook;

    std::atomic<bool> sign_in_open{false};

    // The time of freshness and stored entries, and of the workers' waits.
    std::shared_ptr<const Clock> clock;
};

// Loads the stored session for the origin from `secrets`; without them no session is kept.
std::shared_ptr<DesktopState> new_desktop_state(DesktopSettings settings, AssetLookup asset_lookup, LinkOpener open_link,
    std::shared_ptr<SecretStore> secrets = nullptr);
// Starts the background workers that live with the state; one that cannot start is left out.
void start_desktop_workers(const std::shared_ptr<DesktopState>& state);

void set_update_hook(DesktopState& state, std::shared_ptr<UpdateHook> hook);
std::shared_ptr<UpdateHook> update_hook(const DesktopState& state);

std::optional<std::string> session_token(const DesktopState& state);
// Drops the held session and forgets the stored one.
void end_session(DesktopState& state);
// Revokes the token at the live server (result ignored), then ends the session.
void sign_out(DesktopState& state);
// Whether the live server's reply shows that the session it was sent with has ended.
bool session_gone(std::string_view path, uint16_t status, std::string_view body);

} // namespace cv
