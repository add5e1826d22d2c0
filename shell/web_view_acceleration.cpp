#include "shell/web_view_acceleration.h"

#include "base/http_text.h"

namespace cv {

namespace {

// Compositing through a GL that the processor emulates is slower than the web view's own
// software path, and costs more memory, for the same picture.
bool is_software_renderer(std::string_view renderer)
{
    auto name = ascii_lower_case(renderer);
    for (std::string_view software : {"llvmpipe", "softpipe", "swrast"}) {
        if (name.find(software) != std::string::npos)
            return true;
    }
    return false;
}

} // namespace

HardwareAcceleration choose_acceleration(std::optional<std::string_view> variable,
    const std::function<std::optional<std::string>()>& renderer)
{
    if (variable == "on")
        return HardwareAcceleration::On;
    if (variable == "off")
        return HardwareAcceleration::Off;
    auto name = renderer();
    return name && !is_software_renderer(*name) ? HardwareAcceleration::On : HardwareAcceleration::Off;
}

std::string_view acceleration_name(HardwareAcceleration acceleration)
{
    return acceleration == HardwareAcceleration::On ? "on" : "off";
}

} // namespace cv
