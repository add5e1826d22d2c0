/*
 * Adds disk usage and forwarded bytes to the cache's source counts; the figures are read in turn,
 * not as one snapshot.
 */
#include "appserver/stats_request.h"

#include "appserver/answers.h"

namespace cv {

AppResponse stats_request(const DesktopState& state)
{
    auto stats = state.cache->source_stats();
    auto kept = state.cache->usage();
    stats["kept"] = files_bytes_json(kept.files, kept.bytes);
    stats["proxiedBytes"] = state.proxied_bytes.load();
    return json_response(200, stats);
}

} // namespace cv
