/*
 * Turns an art source into its display or header text.
 */
#include "art/art_source.h"

#include <array>

namespace cv {

namespace {

// Both tables are indexed by the enum's value (Cache is 1), so their order must follow ArtSource.
constexpr std::array<std::string_view, art_source_count> display_names = {"Installed", "Cache", "Network"};
constexpr std::array<std::string_view, art_source_count> header_values = {"installed", "cache", "network"};

} // namespace

std::string_view display_name(ArtSource source)
{
    return display_names.at(static_cast<size_t>(source));
}

std::string_view art_source_header(ArtSource source)
{
    return header_values.at(static_cast<size_t>(source));
}

} // namespace cv
