#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace cv {

// The text that "--help" (or "-h") and "--version" print; nothing for any other arguments,
// which go to the running instance.
std::optional<std::string> command_line_reply(std::span<const std::string_view> arguments);

} // namespace cv
