#pragma once

#include "art/art_paths.h"

#include <optional>
#include <string>
#include <string_view>

namespace cv {

// What a cached answer was asked for: the path, then "?" and the query when the query is not empty.
std::string request_target(std::string_view path, std::string_view query);

// The name of a cache entry: the SHA-256 of the origin, one line feed and the target, as 64
// lower-case hexadecimal digits. Another origin or another query is another entry.
std::string cache_key(std::string_view origin, std::string_view target);

// The content hash that an art file's name carries is `hashed_name`, the art store's rule.

// The path with its first ".<hash>." made "..", so the versions of one content-hashed file
// share a family; unchanged when the hash is the name's last piece. Nothing without a hash.
std::optional<std::string> family_key(std::string_view path);

} // namespace cv
