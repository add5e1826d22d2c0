#pragma once

#include "base/error.h"

#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace cv {

// Writes the bytes to a temporary file beside the target ("<name>.<random>.tmp"), flushes it
// to the disk and renames it over the target, so a reader sees the old file or the new one.
Result<void> write_atomically(const std::filesystem::path& target, std::span<const std::byte> bytes);
Result<void> write_atomically(const std::filesystem::path& target, std::string_view text);

// The pieces of write_atomically, for writers that rename several files in an order of their own.
// "<name>.<suffix>.tmp" beside the target.
std::filesystem::path temporary_path(const std::filesystem::path& target, std::string_view suffix);
// 16 random lower-case hexadecimal digits.
std::string random_temporary_suffix();
// Creates the file, which must not exist yet, writes all bytes and flushes them to the disk.
// On failure the file is removed again.
Result<void> write_flushed_file(const std::filesystem::path& path, std::string_view bytes);
// Flushes the folder's own entries, so that names created, renamed or removed in it keep
// their order across a power loss.
Result<void> flush_folder(const std::filesystem::path& folder);

} // namespace cv
