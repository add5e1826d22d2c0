#include "appserver/desktop_api.h"

#include "appserver/answers.h"

namespace cv {

namespace {

// The cache's answer counters, what it keeps on disk and what the forwarding carried.
nlohmann::json stats(const DesktopState& state)
{
    auto object = state.cache->source_stats();
    auto kept = state.cache->usage();
    object["kept"] = files_bytes_json(kept.files, kept.bytes);
    object["proxiedBytes"] = state.proxied_bytes.load();
    return object;
}

} // namespace

AppResponse desktop_api(DesktopState& state, std::string_view name, const AppRequest& request)
{
    if (request.method == "GET" && name == "stats")
        return json_response(200, stats(state));
    return json_error(404, "not found");
}

} // namespace cv
