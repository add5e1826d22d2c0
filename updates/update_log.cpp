#include "updates/update_log.h"

#include "base/append_file.h"

#include <chrono>

namespace cv {

int64_t unix_seconds_now()
{
    auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::floor<std::chrono::seconds>(since_epoch).count();
}

std::string update_log_line(int64_t now_seconds, std::string_view message)
{
    std::string line = std::to_string(now_seconds < 0 ? 0 : now_seconds);
    line.push_back(' ');
    for (char c : message)
        line.push_back(static_cast<unsigned char>(c) < 32 || c == 127 ? ' ' : c);
    line.push_back('\n');
    return line;
}

void append_update_log(const std::filesystem::path& folder, std::string_view message)
{
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    (void)append_to_file(folder / "update.log", update_log_line(unix_seconds_now(), message));
}

} // namespace cv
