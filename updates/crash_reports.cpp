#include "updates/crash_reports.h"

#include "base/append_file.h"
#include "base/utf8.h"
#include "base/whole_file.h"
#include "net/live_request.h"
#include "records/compact_json.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace cv {

namespace {

constexpr const char* log_name = "crash.log";
// The log's text while a pass sends it.
constexpr const char* sending_name = "crash.sending.log";
// A newer log on its way into the one being sent.
constexpr const char* joining_name = "crash.joining.log";
constexpr const char* archive_name = "crash.sent.log";

// Moves `from` to the end of the text being sent: renamed first, so a crash recorded
// meanwhile starts a new file of that name instead of being lost with the old one.
void join_into_sending(const std::filesystem::path& folder, const char* from)
{
    auto joining = folder / joining_name;
    if (::rename((folder / from).c_str(), joining.c_str()) != 0)
        return;
    auto text = read_whole_file(joining);
    if (text && append_to_file(folder / sending_name, *text))
        ::unlink(joining.c_str());
}

// The text to send: a sending file left by a pass that did not finish (older records),
// then the log.
std::optional<std::string> take_log_aside(const std::filesystem::path& folder)
{
    auto sending = folder / sending_name;
    if (::access(sending.c_str(), F_OK) != 0) {
        if (::rename((folder / log_name).c_str(), sending.c_str()) != 0)
            return std::nullopt;
    } else {
        join_into_sending(folder, joining_name);
        join_into_sending(folder, log_name);
    }
    auto text = read_whole_file(sending);
    return text ? std::optional<std::string>(std::move(*text)) : std::nullopt;
}

// Puts the text back as the log, in front of anything recorded while it was aside. When
// that cannot be done, it stays aside for the next pass.
void put_log_back(const std::filesystem::path& folder)
{
    auto sending = folder / sending_name;
    auto log = folder / log_name;
    for (int attempt = 0; attempt < 10; ++attempt) {
        if (::renameat2(AT_FDCWD, sending.c_str(), AT_FDCWD, log.c_str(), RENAME_NOREPLACE) == 0 || errno != EEXIST)
            return;
        join_into_sending(folder, log_name);
    }
}

bool delivered(const Crash& crash, const LiveServerOrigin& origin)
{
    auto reply = live_request(LiveRequest{
        .method = "POST",
        .url = origin + "/api/client-error",
        .headers = {{"Content-Type", "application/json"}},
        .body = write_compact_json(crash_report_body(crash)),
        .timeout = std::chrono::seconds(10),
    });
    return reply && reply->status < 500;
}

} // namespace

std::vector<Crash> parse_crash_log(std::string_view text)
{
    std::string valid = with_invalid_utf8_replaced(text);
    std::string_view rest = valid;
    std::vector<Crash> crashes;
    while (!rest.empty()) {
        auto end = rest.find('\n');
        auto line = rest.substr(0, end);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        if (auto crash = read_crash(line))
            crashes.push_back(std::move(*crash));
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    }
    return crashes;
}

std::vector<Crash> read_crashes(const std::filesystem::path& data_dir)
{
    auto text = read_whole_file(data_dir / log_name);
    return text ? parse_crash_log(*text) : std::vector<Crash>{};
}

nlohmann::json crash_report_body(const Crash& crash)
{
    return nlohmann::json{
        {"build", "desktop-" + crash.version},
        {"kind", "other"},
        {"message", "desktop app crashed: " + crash.message},
        {"page", "/__desktop"},
        {"source", crash.source},
        {"stack", "version " + crash.version + " at " + std::to_string(crash.at) + " (Unix seconds)"},
    };
}

size_t send_earlier_crashes(const std::filesystem::path& data_dir, const LiveServerOrigin& origin)
{
    bool left_aside = ::access((data_dir / sending_name).c_str(), F_OK) == 0;
    if (!left_aside && read_crashes(data_dir).empty())
        return 0;
    auto text = take_log_aside(data_dir);
    if (!text)
        return 0;
    auto crashes = parse_crash_log(*text);
    size_t sent = 0;
    for (auto crash = crashes.rbegin(); crash != crashes.rend() && sent < crash_reports_per_pass; ++crash) {
        if (!delivered(*crash, origin)) {
            put_log_back(data_dir);
            return sent;
        }
        ++sent;
    }
    if (crashes.empty()) {
        put_log_back(data_dir);
        return 0;
    }
    (void)append_to_file(data_dir / archive_name, *text);
    ::unlink((data_dir / sending_name).c_str());
    return sent;
}

} // namespace cv
