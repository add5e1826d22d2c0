#include "art/art_source.h"

namespace cv {

std::string_view display_name(ArtSource source)
{
    switch (source) {
    case ArtSource::Installed:
        return "Installed";
    case ArtSource::Cache:
        return "Cache";
    case ArtSource::Network:
        return "Network";
    }
    return "Network";
}

std::string_view art_source_header(ArtSource source)
{
    switch (source) {
    case ArtSource::Installed:
        return "installed";
    case ArtSource::Cache:
        return "cache";
    case ArtSource::Network:
        return "network";
    }
    return "network";
}

} // namespace cv
