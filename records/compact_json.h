#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace cv {

// Compact JSON for free-form values (desktop answers, statistics, update
// status, crash reports): no whitespace, object keys in ascending byte
// order, invalid UTF-8 in strings written as U+FFFD instead of failing.
std::string write_compact_json(const nlohmann::json& value);

} // namespace cv
