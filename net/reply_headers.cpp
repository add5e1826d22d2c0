/*
 * Turns raw reply lines into name and value pairs and keeps those of the last reply head. Lines
 * must arrive in order, because a status line or blank line decides how the following ones are
 * treated.
 */
#include "net/reply_headers.h"

#include "base/http_text.h"

#include <algorithm>

namespace cv {

namespace {

std::string_view without_line_end(std::string_view line)
{
    while (line.ends_with('\n') || line.ends_with('\r'))
        line.remove_suffix(1);
    return line;
}

bool is_visible_text(std::string_view value)
{
    return std::ranges::all_of(value, [](char c) { return c == '\t' || (c >= 0x20 && c <= 0x7E); });
}

} // namespace

std::optional<std::pair<std::string, std::string>> parse_reply_header_line(std::string_view line)
{
    line = without_line_end(line);
    auto colon = line.find(':');
    // The name must be a token right up to the colon, so "Name : x" is refused.
    if (colon == std::string_view::npos || !is_http_token(line.substr(0, colon)))
        return std::nullopt;
    auto value = trim_blanks(line.substr(colon + 1));
    if (!is_visible_text(value))
        return std::nullopt;
    std::string name(line.substr(0, colon));
    std::ranges::transform(name, name.begin(), ascii_lower);
    return std::pair{std::move(name), std::string(value)};
}

void ReplyHeaders::take_line(std::string_view line)
{
    line = without_line_end(line);
    if (line.starts_with("HTTP/")) {
        // Headers of an interim reply are discarded here, so a 100 followed by a 200 leaves those
        // of the 200.
        headers_.clear();
        in_head_ = true;
    } else if (line.empty()) {
        in_head_ = false;
    } else if (in_head_) {
        if (auto header = parse_reply_header_line(line))
            headers_.push_back(std::move(*header));
    }
}

void drop_decoded_body_headers(Headers& headers)
{
    // An uncompressed body keeps its Content-Length, which still matches.
    if (!find_header(headers, "content-encoding"))
        return;
    std::erase_if(headers, [](const auto& header) { return header.first == "content-encoding" || header.first == "content-length"; });
}

} // namespace cv
