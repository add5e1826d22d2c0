#include "appserver/cache/cached_forwarding.h"

#include "appserver/answers.h"
#include "appserver/cache/byte_responses.h"
#include "appserver/cache/cache_names.h"
#include "appserver/cache/cache_policy.h"
#include "appserver/cache/cache_workers.h"
#include "base/http_text.h"
#include "base/named_thread.h"

#include <mutex>

namespace cv {

namespace {

constexpr auto upstream_timeout = std::chrono::seconds(120);

// The stored entry of the key, read for the request's Range header, when the request may
// read it. An entry whose Meta names another target is not this request's.
std::optional<CacheEntry> readable_entry(const DesktopState& state, const AppRequest& request, std::string_view key, std::string_view target)
{
    if (is_game_path(request.path) && !session_token(state))
        return std::nullopt;
    auto entry = state.cache->get_part(key, find_header(request.headers, "range"));
    if (!entry || entry->meta.path != target)
        return std::nullopt;
    return entry;
}

// A Meta whose values cannot go out as headers (a line end in a value, written by another
// program or an older version) would make every answer of its key a 500.
bool sendable_meta(const Meta& meta)
{
    return is_sendable_header_value(meta.content_type) && is_sendable_header_value(meta.cache_control) &&
        (!meta.etag || is_sendable_header_value(*meta.etag));
}

// Starts the key's background refresh unless one is running already.
void refresh_behind(const std::shared_ptr<DesktopState>& state, const AppRequest& request, const Meta& meta, const std::string& key)
{
    if (!state->cache->begin_revalidation(key))
        return;
    auto started = start_named_thread("revalidate", [refresh = AppRequest{.method = "GET", .path = request.path, .query = request.query}, meta, key, state] {
        revalidate_in_background(refresh, meta, key, state);
    });
    // Without its thread the key must not stay marked, or it would never be refreshed again.
    if (!started)
        state->cache->end_revalidation(key);
}

AppResponse answer_from_entry(const std::shared_ptr<DesktopState>& state, const AppRequest& request, const std::string& key,
    const std::string& target, CacheEntry entry)
{
    auto& cache = *state->cache;
    switch (freshness(entry.meta, state->clock->now_ms())) {
    case Freshness::Fresh:
        return serve_bytes(cache, request, std::move(entry), CacheSource::Disk);
    case Freshness::StaleWithinWindow:
        refresh_behind(state, request, entry.meta, key);
        return serve_bytes(cache, request, std::move(entry), CacheSource::Disk);
    case Freshness::Expired:
        break;
    }

    auto answer = upstream_get(*state, request, entry.meta.etag);
    if (!answer || answer->status >= 500)
        return serve_bytes(cache, request, std::move(entry), CacheSource::Stale);
    switch (answer->status) {
    case 200:
        return store_and_serve(*state, request, key, target, std::move(*answer));
    case 304: {
        auto refreshed = refresh_meta_after_304(entry.meta, *answer, state->clock->now_ms());
        cache.put_meta(key, entry.meta, refreshed);
        entry.meta = std::move(refreshed);
        return serve_bytes(cache, request, std::move(entry), CacheSource::Revalidated);
    }
    case 401:
        end_session(*state);
        return pass_through(std::move(*answer));
    default:
        cache.delete_entry(key);
        return pass_through(std::move(*answer));
    }
}

AppResponse answer_from_network(DesktopState& state, const AppRequest& request, const std::string& key, const std::string& target)
{
    auto answer = upstream_get(state, request, std::nullopt);
    if (!answer)
        return bytes_response(502, plain_text_type, "game server unavailable: " + answer.error().message);
    if (answer->status == 200)
        return store_and_serve(state, request, key, target, std::move(*answer));
    if (answer->status == 401 && is_game_path(request.path) && session_token(state))
        end_session(state);
    return pass_through(std::move(*answer));
}

} // namespace

AppResponse serve_cached(const std::shared_ptr<DesktopState>& state, const AppRequest& request)
{
    auto target = request_target(request.path, request.query);
    auto key = cache_key(state->settings.origin, target);
    // A fresh entry needs neither the live server nor the key's lock: read beside another
    // request's store of the key, it is the old entry or the new one. So hits of one popular
    // key do not wait for each other.
    if (auto entry = readable_entry(*state, request, key, target);
        entry && sendable_meta(entry->meta) && freshness(entry->meta, state->clock->now_ms()) == Freshness::Fresh)
        return serve_bytes(*state->cache, request, std::move(*entry), CacheSource::Disk);
    auto key_lock = state->cache->lock_for(key);
    std::lock_guard hold(*key_lock);
    auto entry = readable_entry(*state, request, key, target);
    if (entry && !sendable_meta(entry->meta)) {
        state->cache->delete_entry(key);
        entry.reset();
    }
    if (entry)
        return answer_from_entry(state, request, key, target, std::move(*entry));
    return answer_from_network(*state, request, key, target);
}

Result<LiveResponse> upstream_get(DesktopState& state, const AppRequest& request, const std::optional<std::string>& etag)
{
    Headers headers;
    if (etag)
        headers.emplace_back("If-None-Match", *etag);
    if (is_game_path(request.path)) {
        if (auto token = session_token(state))
            headers.emplace_back("Authorization", "Bearer " + *token);
    }
    return live_request(LiveRequest{
        .method = "GET",
        .url = state.settings.origin + request_target(request.path, request.query),
        .headers = std::move(headers),
        .body = std::nullopt,
        .timeout = upstream_timeout,
    });
}

AppResponse store_and_serve(DesktopState& state, const AppRequest& request, std::string_view key, std::string_view target, LiveResponse answer)
{
    auto& cache = *state.cache;
    state.proxied_bytes += answer.body.size();
    if (auto meta = cache_meta_for_response(target, request.path, answer, state.clock->now_ms())) {
        cache.put(key, *meta, answer.body);
        return serve_bytes(cache, request, CacheEntry{std::move(*meta), std::move(answer.body), std::nullopt}, CacheSource::Network);
    }
    // An answer that may not be stored must not leave an older copy behind.
    cache.delete_entry(key);
    cache.count_answer(CacheSource::Network, answer.body.size());
    auto response = pass_through(std::move(answer));
    response.headers.emplace_back("X-CV-Cache", std::string(cache_source_name(CacheSource::Network)));
    return response;
}

AppResponse pass_through(LiveResponse answer)
{
    AppResponse response{answer.status, {{"X-Content-Type-Options", "nosniff"}}, std::move(answer.body)};
    for (std::string_view name : {"content-type", "cache-control", "etag", "last-modified"}) {
        if (auto value = find_header(answer.headers, name))
            response.headers.emplace_back(std::string(name), std::move(*value));
    }
    return response;
}

} // namespace cv
