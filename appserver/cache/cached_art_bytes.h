#pragma once

#include "appserver/cache/response_cache.h"
#include "art/blob_source.h"

#include <memory>
#include <string>

namespace cv {

// The art store's blob source: the body the response cache holds for the live server's
// path, whatever its age.
class CachedArtBytes final : public BlobSource {
public:
    CachedArtBytes(std::string origin, std::shared_ptr<ResponseCache> cache);
    std::optional<std::string> cached_bytes(std::string_view path) override;

private:
    std::string origin_;
    std::shared_ptr<ResponseCache> cache_;
};

} // namespace cv
