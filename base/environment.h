#pragma once

#include <optional>
#include <string>

namespace cv {

// An environment setting as the program reads it: the variable's value, nothing when it is
// unset or not valid UTF-8. The one place the program reads its environment settings.
std::optional<std::string> environment_setting(const char* name);

// The variable's bytes as they are, valid UTF-8 or not; nothing when it is unset.
std::optional<std::string> environment_bytes(const char* name);

} // namespace cv
