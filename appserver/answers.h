#pragma once

#include "base/app_exchange.h"

#include <nlohmann/json.hpp>
#include <string_view>

namespace cv {

inline constexpr std::string_view plain_text_type = "text/plain; charset=utf-8";

AppResponse bytes_response(uint16_t status, std::string_view content_type, std::string body);
// Compact JSON with object keys in ascending order.
AppResponse json_response(uint16_t status, const nlohmann::json& value);
AppResponse json_error(uint16_t status, std::string_view message);

} // namespace cv
