/*
 * Reads a Range header into one inclusive span, a refusal or a decision to ignore it. Text that
 * cannot be read is ignored; Unsatisfiable is kept for ranges that were understood but name no
 * byte of the body.
 */
#include "appserver/cache/byte_ranges.h"

#include "base/http_text.h"

#include <algorithm>

namespace cv {

namespace {

constexpr RangeOutcome ignore{RangeOutcome::Kind::Ignore};
constexpr RangeOutcome unsatisfiable{RangeOutcome::Kind::Unsatisfiable};

RangeOutcome range(uint64_t start, uint64_t end)
{
    return RangeOutcome{RangeOutcome::Kind::Range, start, end};
}

} // namespace

RangeOutcome parse_range(std::optional<std::string_view> header, uint64_t length)
{
    constexpr std::string_view unit = "bytes=";
    if (!header)
        return ignore;
    auto value = trim_white_space(*header);
    if (!value.starts_with(unit))
        return ignore;
    auto spec = value.substr(unit.size());
    auto dash = spec.find('-');
    // An empty body leaves here, so length - 1 further down cannot wrap around.
    if (dash == std::string_view::npos || spec.find(',') != std::string_view::npos || length == 0)
        return ignore;
    auto first_text = spec.substr(0, dash);
    auto last_text = spec.substr(dash + 1);

    if (!first_text.empty()) {
        auto first = read_unsigned_decimal(first_text);
        if (!first)
            return ignore;
        uint64_t end = length - 1;
        if (!last_text.empty()) {
            auto last = read_unsigned_decimal(last_text);
            if (!last)
                return ignore;
            end = std::min(*last, length - 1);
        }
        // For a length of 10, "bytes=4-99" has been clipped to 4-9, while "bytes=10-" and
        // "bytes=5-2" are unsatisfiable.
        if (*first >= length || end < *first)
            return unsatisfiable;
        return range(*first, end);
    }

    if (last_text.empty())
        return ignore;
    auto count = read_unsigned_decimal(last_text);
    if (!count)
        return ignore;
    if (*count == 0)
        return unsatisfiable;
    // The suffix form counts from the end: of 10 bytes, "bytes=-3" gives 7-9 and "bytes=-50" gives
    // 0-9. The comparison keeps the subtraction from wrapping.
    return range(*count >= length ? 0 : length - *count, length - 1);
}

} // namespace cv
