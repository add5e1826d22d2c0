#pragma once

#include "base/error.h"
#include "tools/release/payload.h"

#include <filesystem>
#include <optional>
#include <string>
#include <utility>

namespace cv {

// What the desktop knows of an install: the entry of its applications menu,
// "<data home>/applications/org.tindermoss.corvantis.desktop", and the icons of the install's
// "icons" folder in "<data home>/icons/hicolor/<size>x<size>/apps/org.tindermoss.corvantis.png".

// The width and height of a PNG image, from its header; nothing for anything else.
std::optional<std::pair<uint32_t, uint32_t>> png_size(std::string_view bytes);

// The Exec value that starts `program`, quoted and escaped as the desktop-entry format wants;
// nothing for a path that the format cannot carry (not UTF-8, or a control character).
std::optional<std::string> exec_value(const std::filesystem::path& program);

// The desktop entry of the program that lies in `install_folder`.
Result<std::string> desktop_entry_text(const std::filesystem::path& install_folder);

// Writes the entry and the square PNG icons of the payload's "icons" folder, each file
// through a temporary file and a rename. Answers how many icons were written.
Result<int> write_desktop_files(const std::filesystem::path& data_home, const std::filesystem::path& install_folder,
    const Payload& payload);

// Removes the entry when it starts the program of `install_folder`, and then (or when there is
// no entry) the icons. An entry of another install stays, and its icons with it.
Result<void> remove_desktop_files(const std::filesystem::path& data_home, const std::filesystem::path& install_folder);

} // namespace cv
