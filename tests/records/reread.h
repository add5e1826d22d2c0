#pragma once

#include "records/records.h"

#include <string>
#include <string_view>

namespace cv::testing {

// Reads one record and writes it back compactly, so a table of cases can
// hold every record kind and state the expected record as its written text.
using Reread = Result<std::string> (*)(std::string_view);

template <auto read, auto write>
Result<std::string> reread(std::string_view text)
{
    auto record = read(text);
    if (!record)
        return std::unexpected(record.error());
    return write(*record);
}

inline constexpr Reread token = reread<read_token, write_token>;
inline constexpr Reread reply = reread<read_reply, write_reply>;
inline constexpr Reread t = reread<read_t, write_t>;
inline constexpr Reread o = reread<read_o, write_o>;
inline constexpr Reread meta = reread<read_meta, write_meta>;
inline constexpr Reread crash = reread<read_crash, write_crash>;
inline constexpr Reread marker = reread<read_marker, write_marker>;
inline constexpr Reread index = reread<read_index, write_index>;
inline constexpr Reread entry = reread<read_entry, write_entry>;

} // namespace cv::testing
