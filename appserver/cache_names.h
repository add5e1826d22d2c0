#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace cv {

// What a cached answer was asked for: the path, then "?" and the query when the query is not empty.
std::string request_target(std::string_view path, std::string_view query);

// The name of a cache entry: the SHA-256 of the origin, one line feed and the target, as 64
// lower-case hexadecimal digits. Another origin or another query is another entry.
std::string cache_key(std::string_view origin, std::string_view target);

// The content hash that an art file's name carries: under "/art/", the first of the
// "."-separated pieces after the first "." of the last segment that is exactly 12 characters
// of "0"-"9" and "a"-"f".
std::optional<std::string_view> hashed_name(std::string_view path);

// The path with its first ".<hash>." made "..", so the versions of one content-hashed file
// share a family; unchanged when the hash is the name's last piece. Nothing without a hash.
std::optional<std::string> family_key(std::string_view path);

} // namespace cv
