/*
 * Lets the art store read bodies from the response cache, adding the origin fixed at construction
 * to each path.
 */
#include "appserver/cache/cached_art_bytes.h"

namespace cv {

CachedArtBytes::CachedArtBytes(std::string origin, std::shared_ptr<ResponseCache> cache)
    : origin_(std::move(origin)), cache_(std::move(cache))
{
}

std::optional<std::string> CachedArtBytes::cached_bytes(std::string_view path)
{
    return cache_->cached_body(origin_, path);
}

} // namespace cv
