#include "shell/brotli_stream.h"

#include <algorithm>
#include <brotli/decode.h>
#include <cstdint>
#include <memory>

namespace cv {

namespace {

constexpr size_t working_buffer_size = 4096;

struct DecoderDeleter {
    void operator()(BrotliDecoderState* state) const { BrotliDecoderDestroyInstance(state); }
};

} // namespace

std::optional<std::string> brotli_decompress(std::string_view compressed)
{
    std::unique_ptr<BrotliDecoderState, DecoderDeleter> decoder(
        BrotliDecoderCreateInstance(nullptr, nullptr, nullptr));
    if (!decoder)
        return std::nullopt;
    std::string out;
    out.reserve(compressed.size());
    uint8_t output_buffer[working_buffer_size];
    auto next_in = reinterpret_cast<const uint8_t*>(compressed.data());
    size_t rest = compressed.size();
    while (true) {
        // The input goes in working-buffer pieces too; the decoder keeps what it has not used.
        size_t available_in = std::min(rest, working_buffer_size);
        const uint8_t* piece = next_in;
        uint8_t* next_out = output_buffer;
        size_t available_out = sizeof output_buffer;
        auto result = BrotliDecoderDecompressStream(decoder.get(), &available_in, &piece,
                                                    &available_out, &next_out, nullptr);
        size_t used = static_cast<size_t>(piece - next_in);
        next_in = piece;
        rest -= used;
        out.append(reinterpret_cast<const char*>(output_buffer), sizeof output_buffer - available_out);
        switch (result) {
        case BROTLI_DECODER_RESULT_SUCCESS:
            if (rest != 0)
                return std::nullopt;
            return out;
        case BROTLI_DECODER_RESULT_NEEDS_MORE_INPUT:
            if (rest == 0)
                return std::nullopt;
            break;
        case BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT:
            break;
        case BROTLI_DECODER_RESULT_ERROR:
            return std::nullopt;
        }
    }
}

} // namespace cv
