#pragma once

#include "base/error.h"

#include <string>
#include <vector>

namespace cv {

// Starts the program (looked up on PATH) with the argument vector, never through a shell;
// the child is reaped by a thread of its own. The error is the system's text.
Result<void> start_detached(const std::vector<std::string>& arguments);

} // namespace cv
