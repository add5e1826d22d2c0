/*
 * Does cache upkeep apart from the requests that are being answered. refresh_entry asks the live
 * server with the stored ETag, then stores, renews or deletes the entry by status, and
 * revalidate_in_background releases the key afterwards. cache_tidy makes a single pass over
 * superseded files.
 */
#include "appserver/cache/cache_workers.h"

#include "appserver/cache/cache_policy.h"
#include "appserver/cache/cached_forwarding.h"
#include "art/art_serving.h"
#include "base/log.h"

namespace cv {

namespace {

constexpr auto tidy_delay = std::chrono::seconds(60);

void refresh_entry(const AppRequest& request, const Meta& meta, const std::string& key, DesktopState& state)
{
    auto answer = upstream_get(state, request, meta.etag);
    // No answer leaves the entry untouched, as do the statuses under default, such as 401 or 500,
    // so the stale copy remains for later requests.
    if (!answer)
        return;
    auto& cache = *state.cache;
    switch (answer->status) {
    case 200:
        // When the new answer may not be stored, the old entry is deleted, as its content has been
        // superseded.
        if (auto stored = cache_meta_for_response(meta.path, request.path, *answer, state.clock->now_ms()))
            cache.put(key, *stored, answer->body);
        else
            cache.delete_entry(key);
        return;
    case 304:
        cache.put_meta(key, meta, refresh_meta_after_304(meta, *answer, state.clock->now_ms()));
        return;
    case 404:
        cache.delete_entry(key);
        return;
    default:
        return;
    }
}

} // namespace

void revalidate_in_background(const AppRequest& request, const Meta& meta, const std::string& key, const std::shared_ptr<DesktopState>& state)
{
    refresh_entry(request, meta, key, *state);
    // Releases the mark that begin_revalidation set before this thread started. It comes after the
    // refresh so that no second one starts meanwhile; left out, the key would get no further
    // background refresh.
    state->cache->end_revalidation(key);
}

void cache_tidy(const std::shared_ptr<DesktopState>& state)
{
    state->clock->sleep_for(tidy_delay);
    if (auto removed = state->cache->remove_older_versions(); removed > 0)
        log_line("cache: " + std::to_string(removed) + " older pack version(s) removed");
    auto in_store = [&](std::string_view path) { return art_in_store(*state->art, path); };
    if (auto moved = state->cache->delete_where(in_store); moved > 0)
        log_line("cache: " + std::to_string(moved) + " art file(s) now in the art store");
}

} // namespace cv
