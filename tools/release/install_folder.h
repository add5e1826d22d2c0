#pragma once

#include "base/error.h"
#include "tools/release/payload.h"

#include <chrono>
#include <filesystem>

namespace cv {

// The marker file that makes a folder an install; the program turns updates on by it.
inline constexpr std::string_view uninstall_marker = "uninstall";

bool is_install_folder(const std::filesystem::path& folder);

// Puts the payload's folders and files into a fresh folder beside `target`, so that it
// can take the target's place with one rename. Answers that folder.
Result<std::filesystem::path> unpack_beside(const Payload& payload, const std::filesystem::path& target);

// Puts the unpacked folder in the target's place with one rename: the target must be
// missing, an empty folder or an install; an install is exchanged with the new folder, so
// it stays whole until the exchange and then lies where the new folder was.
Result<void> take_place(const std::filesystem::path& unpacked, const std::filesystem::path& target);

// Waits until the process has ended (gone, or a zombie, or its number taken by another
// process). False when it still runs at the deadline.
bool wait_for_end(int pid, std::chrono::steady_clock::time_point deadline);

} // namespace cv
