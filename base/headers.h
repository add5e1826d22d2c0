#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace cv {

// Ordered (name, value) header pairs; a name may repeat.
using Headers = std::vector<std::pair<std::string, std::string>>;

// Whether two header names are the same, ignoring the case of ASCII letters.
bool same_header_name(std::string_view a, std::string_view b);

// The value of the first pair whose name equals `name`, ignoring the case of ASCII letters.
std::optional<std::string> find_header(const Headers& headers, std::string_view name);

} // namespace cv
