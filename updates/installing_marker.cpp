/*
 * Keeps a marker file in the data folder through which a start of the old version learns that an
 * install is replacing it. Reading parses the marker and judges it against the running version and
 * the clock, and clears it once it no longer counts.
 */
#include "updates/installing_marker.h"

#include "base/atomic_file.h"
#include "base/whole_file.h"


namespace cv {

Result<void> write_installing_marker(const std::filesystem::path& folder, const Marker& marker)
{
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error)
        return fail("cannot create " + folder.string() + ": " + error.message());
    return write_atomically(folder / installing_marker_name, write_marker(marker));
}

bool install_under_way(const Marker& marker, std::string_view running, int64_t now_seconds)
{
    // After a successful update the running version is `to`, no longer `from`, so the marker stops
    // counting at once, whatever its age.
    if (marker.from != running || marker.to == running)
        return false;
    // A negative time must be handled before the cast, which would turn it into a huge number.
    if (now_seconds < 0)
        return true;
    auto now = static_cast<uint64_t>(now_seconds);
    // The first test keeps the unsigned subtraction from wrapping. For a marker of 1000, 1059 is
    // still fresh and 1060 is not.
    return now <= marker.at || now - marker.at < static_cast<uint64_t>(marker_fresh_seconds);
}

std::optional<Marker> read_installing_marker(const std::filesystem::path& folder, std::string_view running, int64_t now_seconds)
{
    auto path = folder / installing_marker_name;
    auto text = read_whole_file(path);
    if (!text)
        return std::nullopt;
    auto marker = read_marker(*text);
    if (marker && install_under_way(*marker, running, now_seconds))
        return *marker;
    remove_installing_marker(folder);
    return std::nullopt;
}

void remove_installing_marker(const std::filesystem::path& folder)
{
    std::error_code ignored;
    std::filesystem::remove(folder / installing_marker_name, ignored);
}

std::string install_under_way_message(const Marker& marker, std::string_view running)
{
    return marker.to + " is being installed" + (marker.relaunch ? " and starts by itself" : "") + "; this start of "
        + std::string(running) + " ends";
}

} // namespace cv
