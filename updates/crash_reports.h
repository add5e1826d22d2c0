#pragma once

#include "net/live_origin.h"
#include "records/records.h"

#include <cstddef>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string_view>
#include <vector>

namespace cv {

// How many of the newest records one pass sends.
inline constexpr size_t crash_reports_per_pass = 5;

// The well-formed records of a crash log's text in file order: a line feed ends a line, a
// carriage return before it goes, a last line without one counts; bytes that are not UTF-8
// are replaced; a line that does not read as a Crash is passed over.
std::vector<Crash> parse_crash_log(std::string_view text);

// The records of "crash.log"; none when it is missing or unreadable.
std::vector<Crash> read_crashes(const std::filesystem::path& data_dir);

// The report for the live server's client-error endpoint.
nlohmann::json crash_report_body(const Crash& crash);

// Sends the newest records, newest first, to "<origin>/api/client-error" and, when none of
// them failed (an error or a status of 500 and above), moves the log's whole text to
// "crash.sent.log". The log is moved aside by rename while the pass runs, so a crash
// recorded meanwhile lands in a new "crash.log"; a pass that fails puts the text back in
// front of it. Answers how many reports were delivered.
size_t send_earlier_crashes(const std::filesystem::path& data_dir, const LiveServerOrigin& origin);

} // namespace cv
