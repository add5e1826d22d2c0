#include "records/record_writer.h"

#include "base/utf8.h"

namespace cv {

// Quotation mark and backslash escaped, the five short control escapes,
// other control characters as \u00xx, everything else as its UTF-8 bytes.
// A byte that starts no well-formed UTF-8 sequence is written as U+FFFD, so
// the text always reads back.
void write_value(std::string& out, const std::string& value)
{
    static constexpr char hex[] = "0123456789abcdef";
    const std::string_view text = value;
    out += '"';
    std::size_t offset = 0;
    while (offset < text.size()) {
        const auto byte = static_cast<unsigned char>(text[offset]);
        if (byte >= 0x80) {
            const std::size_t length = utf8_sequence_length(text.substr(offset));
            if (length == 0) {
                out += "\xEF\xBF\xBD";
                ++offset;
            } else {
                out.append(text.substr(offset, length));
                offset += length;
            }
            continue;
        }
        switch (byte) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\b': out += "\\b"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\f': out += "\\f"; break;
        case '\r': out += "\\r"; break;
        default:
            if (byte < 0x20) {
                out += "\\u00";
                out += hex[byte >> 4];
                out += hex[byte & 0x0F];
            } else {
                out += static_cast<char>(byte);
            }
        }
        ++offset;
    }
    out += '"';
}

void write_value(std::string& out, const std::optional<std::string>& value)
{
    if (value)
        write_value(out, *value);
    else
        out += "null";
}

void write_value(std::string& out, std::uint64_t value)
{
    out += std::to_string(value);
}

void write_value(std::string& out, std::uint32_t value)
{
    out += std::to_string(value);
}

void write_value(std::string& out, bool value)
{
    out += value ? "true" : "false";
}

} // namespace cv
