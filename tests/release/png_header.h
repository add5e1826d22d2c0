#pragma once

#include <cstdint>
#include <string>

namespace cv::test {

// The first bytes of a PNG image of that size: the signature and the IHDR chunk.
inline std::string png_header(uint32_t width, uint32_t height)
{
    std::string bytes("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    for (uint32_t value : {width, height}) {
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes += static_cast<char>((value >> shift) & 0xff);
    }
    return bytes + std::string("\x08\x06\0\0\0", 5);
}

} // namespace cv::test
