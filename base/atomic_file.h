#pragma once

#include "base/error.h"

#include <filesystem>
#include <span>

namespace cv {

// Writes the bytes to a temporary file beside the target ("<name>.<random>.tmp"), flushes it
// to the disk and renames it over the target, so a reader sees the old file or the new one.
Result<void> write_atomically(const std::filesystem::path& target, std::span<const std::byte> bytes);
Result<void> write_atomically(const std::filesystem::path& target, std::string_view text);

} // namespace cv
