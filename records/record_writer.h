#pragma once

#include "records/record_schema.h"

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace cv {

void write_value(std::string& out, const std::string& value);
void write_value(std::string& out, const std::optional<std::string>& value);
void write_value(std::string& out, std::uint64_t value);
void write_value(std::string& out, std::uint32_t value);
void write_value(std::string& out, bool value);
template <class Record>
void write_value(std::string& out, const std::vector<Record>& records);

// {"key":value,...} with every field in schema order and no whitespace.
template <class Record>
void write_record_value(std::string& out, const Record& record);

template <class Record>
std::string write_record(const Record& record)
{
    std::string out;
    out.reserve(128);
    write_record_value(out, record);
    return out;
}

template <class Record>
void write_value(std::string& out, const std::vector<Record>& records)
{
    out += '[';
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (i > 0)
            out += ',';
        write_record_value(out, records[i]);
    }
    out += ']';
}

template <class Record>
void write_record_value(std::string& out, const Record& record)
{
    out += '{';
    std::apply(
        [&](const auto&... field) {
            bool first = true;
            ((out += first ? "\"" : ",\"", first = false, out += field.key, out += "\":",
                 write_value(out, record.*field.member)),
                ...);
        },
        RecordSchema<Record>::fields);
    out += '}';
}

} // namespace cv
