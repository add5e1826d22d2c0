#include "records/compact_json.h"

namespace cv {

// nlohmann::json keeps objects in a std::map, whose keys compare as unsigned
// bytes, so dumping gives the ascending order.
std::string write_compact_json(const nlohmann::json& value)
{
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

} // namespace cv
