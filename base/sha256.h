#pragma once

#include <string>
#include <string_view>

namespace cv {

// The SHA-256 digest of the bytes as 64 lower-case hexadecimal digits, high nibble first.
std::string sha256_hex(std::string_view bytes);

} // namespace cv
