#pragma once

#include "appserver/cache/response_cache.h"
#include "base/app_exchange.h"

#include <string>
#include <string_view>

namespace cv {

// An answer from a cache entry, honouring one byte range of the page's Range header. Counts
// the answer and the whole body's length for the source, whatever part of it is sent.
AppResponse serve_bytes(ResponseCache& cache, const AppRequest& request, CacheEntry entry, CacheSource source);

// An answer with an art blob that the art store found; `art_source` is where it came from as
// its header names it ("installed", "cache" or "network").
AppResponse serve_art_blob(const AppRequest& request, std::string bytes, std::string_view art_source);

} // namespace cv
