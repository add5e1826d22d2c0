/*
 * Compresses a whole byte string in one call into a buffer of worst-case size, then cuts the
 * buffer to what was written.
 */
#include "tools/embed/brotli_encode.h"

#include <brotli/encode.h>
#include <cstdint>

namespace cv {

Result<std::string> brotli_compress(std::string_view bytes)
{
    size_t capacity = BrotliEncoderMaxCompressedSize(bytes.size());
    if (capacity == 0)
        return fail("too large to compress");
    std::string out(capacity, '\0');
    // Goes in as the room in `out` and comes back as the bytes written.
    size_t size = capacity;
    if (!BrotliEncoderCompress(BROTLI_MAX_QUALITY, BROTLI_MAX_WINDOW_BITS, BROTLI_MODE_GENERIC,
                               bytes.size(), reinterpret_cast<const uint8_t*>(bytes.data()), &size,
                               reinterpret_cast<uint8_t*>(out.data())))
        return fail("cannot compress");
    out.resize(size);
    return out;
}

} // namespace cv
