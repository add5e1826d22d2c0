#pragma once

#include "base/headers.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace cv {

// One reply header line ("Name: value", line end optional) as a pair: the name in lower
// case, the value trimmed of blanks. Nothing for a line that is not a header or whose
// value holds a byte other than tab or visible ASCII.
std::optional<std::pair<std::string, std::string>> parse_reply_header_line(std::string_view line);

// Gathers the headers of the final reply from the lines curl hands over one by one: a
// status line starts a new reply (after "100 Continue", say), the blank line ends its
// head, and lines after it (trailers) are left out.
class ReplyHeaders {
public:
    void take_line(std::string_view line);
    Headers take() { return std::move(headers_); }

private:
    Headers headers_;
    bool in_head_ = false;
};

// After curl has decoded a compressed body, its Content-Encoding and Content-Length lines
// describe bytes the caller never sees: they are removed.
void drop_decoded_body_headers(Headers& headers);

} // namespace cv
