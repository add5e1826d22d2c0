#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cv {

// The text of an environment setting as the shell reads it: trimmed of white space (Unicode's
// White_Space) at both ends; nothing when it is not valid UTF-8.
std::optional<std::string_view> trimmed_setting(std::string_view value);

// The words of a setting, split at runs of white space.
std::vector<std::string> setting_words(std::string_view value);

} // namespace cv
