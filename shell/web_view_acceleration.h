#pragma once

#include "platform/hardware_acceleration.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace cv {

// The web view's acceleration: CV_DESKTOP_GL "on" or "off" decides; otherwise it is off where
// the only GL is a software one (llvmpipe, softpipe, swrast) or none can be made, on where
// there is another. `renderer` names the GL renderer; it is asked only when the variable
// does not decide.
HardwareAcceleration choose_acceleration(std::optional<std::string_view> variable,
    const std::function<std::optional<std::string>()>& renderer);

// "on" or "off".
std::string_view acceleration_name(HardwareAcceleration acceleration);

} // namespace cv
