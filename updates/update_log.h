#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace cv {

// The system clock in whole Unix seconds, negative before 1970.
int64_t unix_seconds_now();

// One line of "update.log": the Unix seconds (0 before 1970), a blank, the message and a
// line feed, UTF-8. Line breaks and other control characters in the message become blanks,
// so a message is always one line. The file only grows.
std::string update_log_line(int64_t now_seconds, std::string_view message);

// Appends a line to "update.log" in the folder, creating the folder when missing; any
// failure drops the line without a word.
void append_update_log(const std::filesystem::path& folder, std::string_view message);

} // namespace cv
