#pragma once

#include <cstdint>
#include <string_view>

namespace cv {

// Where a blob that the art store handed out came from.
enum class ArtSource : uint8_t { Installed, Cache, Network };

inline constexpr int art_source_count = 3;

// "Installed", "Cache" or "Network".
std::string_view display_name(ArtSource source);

// The value of an art answer's X-CV-Art-Source header: "installed", "cache" or "network".
std::string_view art_source_header(ArtSource source);

} // namespace cv
