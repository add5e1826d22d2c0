#pragma once

#include <string>
#include <vector>

namespace cv {

struct CompressedFile {
    std::string key;
    std::string compressed;
};

// The C++ source that defines `builtin_asset_table` over the files, which must be sorted by
// key byte-wise.
std::string table_source(const std::vector<CompressedFile>& files);

} // namespace cv
