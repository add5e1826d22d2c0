#pragma once

#include "records/json_cursor.h"
#include "records/record_schema.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace cv {

// The field and record a value is read for, named in errors.
struct Place {
    std::string_view field;
    std::string_view record;
};

Result<void> read_value(JsonCursor& cursor, std::string& out, Place place);
Result<void> read_value(JsonCursor& cursor, std::optional<std::string>& out, Place place);
Result<void> read_value(JsonCursor& cursor, std::uint64_t& out, Place place);
Result<void> read_value(JsonCursor& cursor, std::uint32_t& out, Place place);
Result<void> read_value(JsonCursor& cursor, bool& out, Place place);
template <class Record>
Result<void> read_value(JsonCursor& cursor, std::vector<Record>& out, Place place);

// One record in object or array form, starting at the cursor.
template <class Record>
Result<Record> read_record_value(JsonCursor& cursor);

// The whole text as one record, with nothing but whitespace around it.
template <class Record>
Result<Record> read_record(std::string_view text);

namespace record_reading {

template <class Value>
constexpr bool is_required = true;
template <class Value>
constexpr bool is_required<std::optional<Value>> = false;

template <class Record>
constexpr std::array field_keys = std::apply(
    [](const auto&... field) { return std::array{field.key...}; }, RecordSchema<Record>::fields);

template <class Record>
constexpr std::array field_required = std::apply(
    [](const auto&... field) { return std::array{is_required<typename std::remove_cvref_t<decltype(field)>::value_type>...}; },
    RecordSchema<Record>::fields);

template <class Record>
constexpr std::size_t field_count = field_keys<Record>.size();

// Reads the value of the field at `wanted` into `record`.
template <class Record>
Result<void> read_field(JsonCursor& cursor, Record& record, std::size_t wanted)
{
    Result<void> outcome;
    std::size_t index = 0;
    const auto visit = [&](const auto& field) {
        if (index++ == wanted)
            outcome = read_value(cursor, record.*field.member, Place{field.key, RecordSchema<Record>::name});
    };
    std::apply([&](const auto&... field) { (visit(field), ...); }, RecordSchema<Record>::fields);
    return outcome;
}

// "struct Token with 4 elements", for errors of the array form.
template <class Record>
std::string elements_text()
{
    constexpr std::size_t count = field_count<Record>;
    return std::string(RecordSchema<Record>::name) + " with " + std::to_string(count) +
        (count == 1 ? " element" : " elements");
}

template <class Record>
Result<Record> read_object(JsonCursor& cursor)
{
    const std::string name(RecordSchema<Record>::name);
    constexpr auto& keys = field_keys<Record>;
    Record record{};
    std::array<bool, field_count<Record>> seen{};
    bool more = CV_TRY(cursor.first_member('}'));
    while (more) {
        const std::size_t key_offset = cursor.offset();
        const std::string key = CV_TRY(cursor.read_key());
        const auto known = std::ranges::find(keys, key);
        if (known == keys.end()) {
            CV_TRY(cursor.skip_value());
        } else {
            const auto index = static_cast<std::size_t>(known - keys.begin());
            if (seen[index])
                return cursor.error_at(key_offset, "duplicate field `" + key + "` in " + name);
            seen[index] = true;
            CV_TRY(read_field(cursor, record, index));
        }
        more = CV_TRY(cursor.next_member('}'));
    }
    for (std::size_t index = 0; index < keys.size(); ++index) {
        if (field_required<Record>[index] && !seen[index])
            return cursor.error_at(cursor.offset() - 1, "missing field `" + std::string(keys[index]) + "` in " + name);
    }
    return record;
}

template <class Record>
Result<Record> read_array(JsonCursor& cursor)
{
    Record record{};
    bool more = CV_TRY(cursor.first_member(']'));
    for (std::size_t index = 0; index < field_count<Record>; ++index) {
        if (!more)
            return cursor.error_at(cursor.offset() - 1,
                "invalid length " + std::to_string(index) + ", expected " + elements_text<Record>());
        CV_TRY(read_field(cursor, record, index));
        more = CV_TRY(cursor.next_member(']'));
    }
    if (more)
        return cursor.error("too many elements, expected " + elements_text<Record>());
    return record;
}

} // namespace record_reading

template <class Record>
Result<void> read_value(JsonCursor& cursor, std::vector<Record>& out, Place place)
{
    if (!cursor.consume('[')) {
        const std::string what = "an array of " + std::string(RecordSchema<Record>::name);
        return cursor.wrong_type(Expected{what, place.field, place.record});
    }
    std::vector<Record> elements;
    bool more = CV_TRY(cursor.first_member(']'));
    while (more) {
        elements.push_back(CV_TRY(read_record_value<Record>(cursor)));
        more = CV_TRY(cursor.next_member(']'));
    }
    out = std::move(elements);
    return {};
}

template <class Record>
Result<Record> read_record_value(JsonCursor& cursor)
{
    if (cursor.consume('{'))
        return record_reading::read_object<Record>(cursor);
    if (cursor.consume('['))
        return record_reading::read_array<Record>(cursor);
    return cursor.wrong_type(Expected{RecordSchema<Record>::name});
}

template <class Record>
Result<Record> read_record(std::string_view text)
{
    JsonCursor cursor(text);
    cursor.skip_whitespace();
    Record record = CV_TRY(read_record_value<Record>(cursor));
    cursor.skip_whitespace();
    if (!cursor.at_end())
        return cursor.error("trailing characters after " + std::string(RecordSchema<Record>::name));
    return record;
}

} // namespace cv
