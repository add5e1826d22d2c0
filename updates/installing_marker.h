#pragma once

#include "base/error.h"
#include "records/records.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace cv {

// "update-installing.json" in the data folder: the Marker record as compact JSON
// ({"from","to","relaunch","at"}, `at` in Unix seconds), written just before an installer
// starts and judged at the next start.
inline constexpr std::string_view installing_marker_name = "update-installing.json";

// How long a marker keeps a start of the old version from running.
inline constexpr int64_t marker_fresh_seconds = 60;

// Creates the folder and replaces the marker file as a whole.
Result<void> write_installing_marker(const std::filesystem::path& folder, const Marker& marker);

// Under way: written by the running version for another one, less than a minute ago (a
// clock before 1970 or a marker from the future counts as fresh).
bool install_under_way(const Marker& marker, std::string_view running, int64_t now_seconds);

// The marker when an install is under way. A marker that cannot be read stays; one that
// does not parse or shows no install under way is deleted.
std::optional<Marker> read_installing_marker(const std::filesystem::path& folder, std::string_view running, int64_t now_seconds);

void remove_installing_marker(const std::filesystem::path& folder);

// What a start that ends for an install under way says: "<to> is being installed[ and
// starts by itself]; this start of <running> ends".
std::string install_under_way_message(const Marker& marker, std::string_view running);

} // namespace cv
