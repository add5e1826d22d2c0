#pragma once

#include <string_view>

namespace cv {

// The signal half of crash capture. Everything the handler writes is prepared here: the
// data folder is opened once (the handler opens "crash.log" in it with openat, so a log
// moved aside by a sending pass is never written to), the version is escaped, and the
// executable's address range is noted, so the handler itself only formats digits and
// calls async-signal-safe functions (clock_gettime, openat, write, close, sigaction, raise).
void install_crash_signals(int data_folder_fd, std::string_view version_json);

// Set on a thread once it has written its crash record, so the abort that follows a
// recorded exception does not write a second one.
void note_crash_recorded();
bool crash_recorded();

} // namespace cv
