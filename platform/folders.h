#pragma once

#include "base/error.h"

#include <filesystem>
#include <optional>

namespace cv {

// The user's data home: $XDG_DATA_HOME, else ~/.local/share. A relative value of either
// variable counts as unset.
Result<std::filesystem::path> user_data_home();

// The per-user data folder: the data home joined with the identifier.
Result<std::filesystem::path> local_data_folder();

// The per-user cache folder, for what can be fetched again: $XDG_CACHE_HOME (else ~/.cache)
// joined with the identifier; `data_folder`/cache when neither variable is an absolute path.
std::filesystem::path local_cache_folder(const std::filesystem::path& data_folder);

// $TMPDIR when it is an absolute path, else "/tmp".
std::filesystem::path temporary_folder();

// The folder that holds the running executable, when it can be found.
std::optional<std::filesystem::path> resource_folder();

// $XDG_RUNTIME_DIR when it is an absolute path.
std::optional<std::filesystem::path> runtime_folder();

} // namespace cv
