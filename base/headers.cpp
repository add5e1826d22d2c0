/*
 * Finds headers by a linear search that folds ASCII case.
 */
#include "base/headers.h"

#include "base/http_text.h"

#include <algorithm>

namespace cv {

bool same_header_name(std::string_view a, std::string_view b)
{
    // Both sides are folded as they are compared, without copies; names of different lengths are
    // unequal.
    return std::ranges::equal(a, b, {}, ascii_lower, ascii_lower);
}

std::optional<std::string> find_header(const Headers& headers, std::string_view name)
{
    for (const auto& [header_name, value] : headers) {
        if (same_header_name(header_name, name))
            return value;
    }
    return std::nullopt;
}

} // namespace cv
