#pragma once

#include <optional>
#include <string_view>

namespace cv {

// The value of the first "&"-separated piece of the query whose part before its first "="
// is the name, byte for byte; taken as it stands, without percent-decoding. Pieces without
// "=" are skipped.
std::optional<std::string_view> query_param(std::string_view query, std::string_view name);

} // namespace cv
