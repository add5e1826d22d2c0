#pragma once

#include "base/sha256.h"

#include <filesystem>
#include <optional>
#include <string>

namespace cv {

// The file's bytes, or nothing when it cannot be opened or read. When a hasher is given,
// each piece goes through it while it is still in the processor's cache.
std::optional<std::string> read_whole_file(const std::filesystem::path& file, Sha256* hasher = nullptr);

} // namespace cv
