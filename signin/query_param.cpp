/*
 * Looks up one parameter in a query string without copying; the result is a view into the query.
 */
#include "signin/query_param.h"

namespace cv {

std::optional<std::string_view> query_param(std::string_view query, std::string_view name)
{
    while (true) {
        size_t end = query.find('&');
        std::string_view piece = query.substr(0, end);
        size_t equals = piece.find('=');
        // In "a&code=x=y&code=z", "code" gives "x=y". "code=" gives an empty value, which differs
        // from no value.
        if (equals != std::string_view::npos && piece.substr(0, equals) == name)
            return piece.substr(equals + 1);
        if (end == std::string_view::npos)
            return std::nullopt;
        query.remove_prefix(end + 1);
    }
}

} // namespace cv
