/*
 * Reads environment variables, either checked as UTF-8 or as raw bytes.
 */
#include "base/environment.h"

#include "base/utf8.h"

#include <cstdlib>

namespace cv {

std::optional<std::string> environment_setting(const char* name)
{
    const char* value = std::getenv(name);
    if (!value || !is_valid_utf8(value))
        return std::nullopt;
    // Copied, since a later change of the environment may invalidate getenv's pointer.
    return std::string(value);
}

std::optional<std::string> environment_bytes(const char* name)
{
    const char* value = std::getenv(name);
    if (!value)
        return std::nullopt;
    return std::string(value);
}

} // namespace cv
