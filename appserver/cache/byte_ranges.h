#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace cv {

// What to answer for the page's Range header.
struct RangeOutcome {
    enum class Kind {
        // The bytes from start to end, both inclusive, with 206.
        Range,
        // 416 with no body.
        Unsatisfiable,
        // The whole body with 200.
        Ignore,
    };
    Kind kind = Kind::Ignore;
    uint64_t start = 0;
    uint64_t end = 0;
    bool operator==(const RangeOutcome&) const = default;
};

// What a read of a stored body for a Range header gave: the outcome for the whole body and
// that body's length.
struct StoredPart {
    RangeOutcome range;
    uint64_t length = 0;
};

// One range of the unit "bytes" is honoured; several ranges, another unit or a header that
// cannot be read are ignored, and so is every range of an empty body.
RangeOutcome parse_range(std::optional<std::string_view> header, uint64_t length);

} // namespace cv
