#pragma once

#include "shell/embedded_assets.h"

#include <brotli/encode.h>
#include <deque>
#include <string>
#include <vector>

namespace cv {

inline std::string brotli_compress(std::string_view bytes)
{
    std::string out(BrotliEncoderMaxCompressedSize(bytes.size()), '\0');
    size_t size = out.size();
    bool done = BrotliEncoderCompress(9, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, bytes.size(),
                                      reinterpret_cast<const uint8_t*>(bytes.data()), &size,
                                      reinterpret_cast<uint8_t*>(out.data()));
    out.resize(done ? size : 0);
    return out;
}

// An asset table made by a test: add entries in key order, then use `table()`.
class TestAssetTable {
public:
    void add(std::string key, std::string_view bytes) { add_compressed(std::move(key), brotli_compress(bytes)); }

    // An entry whose stored stream is given as it is, for damaged ones.
    void add_compressed(std::string key, std::string compressed)
    {
        keys_.push_back(std::move(key));
        streams_.push_back(std::move(compressed));
        entries_.push_back({keys_.back(), streams_.back()});
    }

    EmbeddedAssetTable table() const { return entries_; }

private:
    std::deque<std::string> keys_;
    std::deque<std::string> streams_;
    std::vector<EmbeddedAssetEntry> entries_;
};

} // namespace cv
