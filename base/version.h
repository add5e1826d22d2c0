/*
 * Holds the program's version, name and identifier as compile-time constants.
 */
#pragma once

#include <string_view>

namespace cv {

inline constexpr std::string_view app_version = "0.2.26";
inline constexpr std::string_view product_name = "Corvantis";
inline constexpr std::string_view app_identifier = "org.tindermoss.corvantis";

} // namespace cv
