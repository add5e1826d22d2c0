#pragma once

#include "base/error.h"

#include <nlohmann/json.hpp>
#include <optional>

namespace cv {

// The router's view of self-update; set on the desktop state only when updates run.
class UpdateHook {
public:
    virtual ~UpdateHook() = default;
    // The status object for the page, or nothing when there is none to give.
    virtual std::optional<nlohmann::json> update_status() = 0;
    virtual Result<void> restart_now() = 0;
    virtual void install_later() = 0;
};

} // namespace cv
