#include "records/record_reader.h"

#include <limits>

namespace cv {

Result<void> read_value(JsonCursor& cursor, std::string& out, Place place)
{
    out = CV_TRY(cursor.read_string(Expected{"a string", place.field, place.record}));
    return {};
}

Result<void> read_value(JsonCursor& cursor, std::optional<std::string>& out, Place place)
{
    if (cursor.consume_literal("null")) {
        out.reset();
        return {};
    }
    out = CV_TRY(cursor.read_string(Expected{"a string or null", place.field, place.record}));
    return {};
}

Result<void> read_value(JsonCursor& cursor, std::uint64_t& out, Place place)
{
    out = CV_TRY(cursor.read_unsigned(std::numeric_limits<std::uint64_t>::max(),
        Expected{"an unsigned 64-bit integer", place.field, place.record}));
    return {};
}

Result<void> read_value(JsonCursor& cursor, std::uint32_t& out, Place place)
{
    out = static_cast<std::uint32_t>(CV_TRY(cursor.read_unsigned(std::numeric_limits<std::uint32_t>::max(),
        Expected{"an unsigned 32-bit integer", place.field, place.record})));
    return {};
}

Result<void> read_value(JsonCursor& cursor, bool& out, Place place)
{
    if (cursor.consume_literal("true")) {
        out = true;
        return {};
    }
    if (cursor.consume_literal("false")) {
        out = false;
        return {};
    }
    return cursor.wrong_type(Expected{"a boolean", place.field, place.record});
}

} // namespace cv
