#pragma once

#include "shell/embedded_assets.h"
#include "tools/embed/brotli_encode.h"

#include <deque>
#include <string>
#include <vector>

namespace cv {

// An asset table made by a test: add entries in key order, then use `table()`.
class TestAssetTable {
public:
    void add(std::string key, std::string_view bytes)
    {
        add_compressed(std::move(key), brotli_compress(bytes).value());
    }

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
