#pragma once

#include "records/records.h"

#include <cstdint>
#include <filesystem>
#include <source_location>
#include <string_view>

namespace cv {

inline constexpr size_t crash_message_limit = 500;
inline constexpr size_t crash_source_limit = 300;

// The record of one crash: the message "[<thread>] <payload>" with the payload scrubbed,
// and the source scrubbed, each cut to its limit; `at` 0 before 1970.
Crash crash_record(std::string_view thread, std::string_view payload, std::string_view source, int64_t now_seconds,
    std::string_view version, std::string_view home);

// The thread's given name; "main" for the process's main thread and "?" for any other
// thread without one.
std::string crash_thread_name();

// Appends the record and a line feed to "crash.log" in one write, creating the folder
// when missing; every failure is silent.
void append_crash(const std::filesystem::path& data_dir, const Crash& crash);

// From now on, until the process ends, an uncaught exception (std::terminate) and the
// fatal signals SIGSEGV, SIGBUS, SIGFPE, SIGILL and SIGABRT each leave one record in
// "crash.log" before the handler that was in place before runs. Called once.
void install_crash_hook(const std::filesystem::path& data_dir, std::string_view version);

// Records a stop the program makes itself (a fatal start-up error) when the hook is in place.
void record_fatal_stop(std::string_view text, std::source_location where = std::source_location::current());

} // namespace cv
