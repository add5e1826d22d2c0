#pragma once

#include "base/error.h"

#include <filesystem>
#include <string>
#include <vector>

namespace cv {

// One file of the web build: its table key ("/" and the path inside the folder, "/" between
// folders) and its bytes.
struct DistFile {
    std::string key;
    std::string bytes;
};

// Reads every regular file under `folder`, sorted by key byte-wise.
Result<std::vector<DistFile>> read_dist_files(const std::filesystem::path& folder);

} // namespace cv
