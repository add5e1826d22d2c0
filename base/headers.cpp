#include "base/headers.h"

namespace cv {

namespace {

char fold(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool same_name(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (fold(a[i]) != fold(b[i]))
            return false;
    }
    return true;
}

} // namespace

std::optional<std::string> find_header(const Headers& headers, std::string_view name)
{
    for (const auto& [header_name, value] : headers) {
        if (same_name(header_name, name))
            return value;
    }
    return std::nullopt;
}

} // namespace cv
