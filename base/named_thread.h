#pragma once

#include "base/error.h"

#include <cstddef>
#include <functional>
#include <string>

namespace cv {

// Starts a detached thread with the given name (at most 15 bytes are kept by the system).
Result<void> start_named_thread(const std::string& name, std::function<void()> body);

// The name the running thread was started with by one of these two (at most 15 bytes);
// empty on every other thread. Safe to call in a signal handler.
const char* given_thread_name();

// Runs the body on a new thread with the given stack size and waits for it to end.
Result<void> run_on_thread_with_stack(const std::string& name, size_t stack_bytes, std::function<void()> body);

} // namespace cv
