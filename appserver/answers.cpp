/*
 * Builds answers in layers: json_error wraps a message in an object, json_response serialises it
 * and adds no-store, and bytes_response sets the status, type and nosniff header, leaving caching
 * headers to its callers.
 */
#include "appserver/answers.h"

#include "records/compact_json.h"

namespace cv {

AppResponse bytes_response(uint16_t status, std::string_view content_type, std::string body)
{
    return AppResponse{
        status,
        {{"Content-Type", std::string(content_type)}, {"X-Content-Type-Options", "nosniff"}},
        std::move(body),
    };
}

AppResponse json_response(uint16_t status, const nlohmann::json& value)
{
    auto response = bytes_response(status, "application/json", write_compact_json(value));
    response.headers.emplace_back("Cache-Control", "no-store");
    return response;
}

AppResponse json_error(uint16_t status, std::string_view message)
{
    return json_response(status, nlohmann::json{{"error", message}});
}

} // namespace cv
