/*
 * Walks JSON text with one forward-moving offset and turns it into strings, unsigned numbers or
 * skipped values, without building a tree. After consuming an opening byte, a caller asks
 * `first_member`, then reads values with `next_member` between them, and in objects calls
 * `read_key` before each value; `skip_value` follows the same protocol. Kept and skipped strings
 * go through the same scanner, where a null output pointer means check without storing. Failures
 * do not put the offset back, so reading should not go on after one. The cursor holds a view, so
 * the text must outlive it.
 */
#include "records/json_cursor.h"

#include "base/utf8.h"

#include <algorithm>

namespace cv {

namespace {

// Takes an int so that the -1 `peek` gives at the end counts as no digit.
bool is_digit(int byte) { return byte >= '0' && byte <= '9'; }

// Writes the shortest form: U+20AC takes the three-byte branch and gives E2 82 AC. The caller must
// pass no surrogate and nothing above U+10FFFF, which `scan_escape` ensures.
void append_utf8(std::string& out, std::uint32_t code_point)
{
    if (code_point < 0x80) {
        out += static_cast<char>(code_point);
    } else if (code_point < 0x800) {
        out += static_cast<char>(0xC0 | (code_point >> 6));
        out += static_cast<char>(0x80 | (code_point & 0x3F));
    } else if (code_point < 0x10000) {
        out += static_cast<char>(0xE0 | (code_point >> 12));
        out += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code_point & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code_point >> 18));
        out += static_cast<char>(0x80 | ((code_point >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code_point & 0x3F));
    }
}

} // namespace

// With `what` "a string", `field` "name" and `record` "Entry" this gives "a string (field `name`
// of Entry)".
std::string Expected::text() const
{
    std::string text(what);
    if (!field.empty()) {
        text += " (field `";
        text += field;
        text += "` of ";
        text += record;
        text += ")";
    }
    return text;
}

JsonCursor::JsonCursor(std::string_view text) : text_(text) {}

void JsonCursor::skip_whitespace()
{
    while (offset_ < text_.size()) {
        const char byte = text_[offset_];
        if (byte != ' ' && byte != '\t' && byte != '\n' && byte != '\r')
            return;
        ++offset_;
    }
}

int JsonCursor::peek() const
{
    // Without the cast, a byte such as 0xFF could come out as -1 where char is signed, and look
    // like the end of the text.
    return at_end() ? -1 : static_cast<unsigned char>(text_[offset_]);
}

bool JsonCursor::consume(char byte)
{
    if (at_end() || text_[offset_] != byte)
        return false;
    ++offset_;
    return true;
}

bool JsonCursor::at_byte_order_mark() const
{
    return text_.substr(offset_).starts_with("\xEF\xBB\xBF");
}

// Judges by the first bytes and checks no further, which is enough to name the kind in an error
// message.
std::string_view JsonCursor::next_kind() const
{
    const std::string_view rest = text_.substr(offset_);
    const int byte = peek();
    if (byte == '"')
        return "string";
    if (byte == '-' || is_digit(byte))
        return "number";
    if (byte == '{')
        return "object";
    if (byte == '[')
        return "array";
    if (rest.starts_with("true") || rest.starts_with("false"))
        return "boolean";
    if (rest.starts_with("null"))
        return "null";
    return {};
}

// Does not look at what follows the word: in "nullx" the "x" stays unread, for the caller's next
// step to refuse.
bool JsonCursor::consume_literal(std::string_view word)
{
    if (!text_.substr(offset_).starts_with(word))
        return false;
    offset_ += word.size();
    return true;
}

Result<std::string> JsonCursor::read_string(const Expected& expected)
{
    if (peek() != '"')
        return wrong_type(expected);
    std::string out;
    CV_TRY(scan_string(&out));
    return out;
}

// The opening quote comes next.
Result<void> JsonCursor::scan_string(std::string* out)
{
    ++offset_;
    for (;;) {
        if (at_end())
            return error("EOF while parsing a string");
        const auto byte = static_cast<unsigned char>(text_[offset_]);
        if (byte == '"') {
            ++offset_;
            return {};
        }
        if (byte == '\\') {
            CV_TRY(scan_escape(out));
        } else if (byte < 0x20) {
            // Control characters below 0x20 must be escaped; a raw line feed inside a string is an
            // error.
            return error("control character in string");
        } else if (byte < 0x80) {
            if (out)
                *out += static_cast<char>(byte);
            ++offset_;
        } else {
            CV_TRY(scan_utf8(out));
        }
    }
}

Result<void> JsonCursor::scan_escape(std::string* out)
{
    // Marks the backslash, where errors about the escape as a whole are placed. A bad hex digit is
    // reported at the digit itself.
    const std::size_t start = offset_;
    ++offset_;
    if (at_end())
        return error("EOF while parsing a string");
    const char kind = text_[offset_++];
    char decoded = 0;
    switch (kind) {
    case '"': decoded = '"'; break;
    case '\\': decoded = '\\'; break;
    case '/': decoded = '/'; break;
    case 'b': decoded = '\b'; break;
    case 'f': decoded = '\f'; break;
    case 'n': decoded = '\n'; break;
    case 'r': decoded = '\r'; break;
    case 't': decoded = '\t'; break;
    case 'u': {
        std::uint32_t code_point = CV_TRY(scan_hex4());
        // Tested first, because a trailing surrogate is valid just as the second half of a pair,
        // which is read further down.
        if (code_point >= 0xDC00 && code_point <= 0xDFFF)
            return error_at(start, "lone trailing surrogate in hex escape");
        if (code_point >= 0xD800 && code_point <= 0xDBFF) {
            if (!consume_literal("\\u"))
                return error_at(start, "lone leading surrogate in hex escape");
            const std::uint32_t low = CV_TRY(scan_hex4());
            if (low < 0xDC00 || low > 0xDFFF)
                return error_at(start, "lone leading surrogate in hex escape");
            // Each half carries ten bits: for D83D DE00, 0x3D shifted by ten is 0xF400, and with
            // 0x200 and 0x10000 added the result is 0x1F600.
            code_point = 0x10000 + ((code_point - 0xD800) << 10) + (low - 0xDC00);
        }
        if (out)
            append_utf8(*out, code_point);
        return {};
    }
    default:
        return error_at(start, "invalid escape");
    }
    if (out)
        *out += decoded;
    return {};
}

// Reads exactly four digits, in either case: "00e9" gives 0xE9. Digits after the fourth belong to
// the string's ordinary text.
Result<std::uint32_t> JsonCursor::scan_hex4()
{
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
        if (at_end())
            return error("EOF while parsing a string");
        const char byte = text_[offset_];
        std::uint32_t digit = 0;
        if (byte >= '0' && byte <= '9')
            digit = byte - '0';
        else if (byte >= 'a' && byte <= 'f')
            digit = byte - 'a' + 10;
        else if (byte >= 'A' && byte <= 'F')
            digit = byte - 'A' + 10;
        else
            return error("invalid escape");
        value = value * 16 + digit;
        ++offset_;
    }
    return value;
}

Result<void> JsonCursor::scan_utf8(std::string* out)
{
    // A length of 0 marks a malformed sequence. Valid sequences are copied byte for byte.
    const std::size_t length = utf8_sequence_length(text_.substr(offset_));
    if (length == 0)
        return error("invalid UTF-8 in string");
    if (out)
        out->append(text_.substr(offset_, length));
    offset_ += length;
    return {};
}

bool JsonCursor::scan_digits()
{
    const std::size_t start = offset_;
    while (is_digit(peek()))
        ++offset_;
    return offset_ > start;
}

// `digits` holds the integer part without its sign: "-0.5e+3" gives negative, digits "0" and
// `fraction_or_exponent` set.
Result<JsonCursor::NumberShape> JsonCursor::scan_number()
{
    NumberShape shape;
    shape.negative = consume('-');
    const std::size_t digits_start = offset_;
    // A leading zero must stand alone, so "0" and "0.5" pass but "01" is refused.
    if (consume('0')) {
        if (is_digit(peek()))
            return error("invalid number");
    } else if (!scan_digits()) {
        return error("invalid number");
    }
    shape.digits = text_.substr(digits_start, offset_ - digits_start);
    if (consume('.')) {
        shape.fraction_or_exponent = true;
        if (!scan_digits())
            return error("invalid number");
    }
    if (consume('e') || consume('E')) {
        shape.fraction_or_exponent = true;
        // The exponent's sign is optional, so neither result matters beyond the byte consumed.
        if (!consume('+'))
            consume('-');
        if (!scan_digits())
            return error("invalid number");
    }
    return shape;
}

// `max` must be at least 9, because `max - add` is an unsigned subtraction with digits up to 9.
Result<std::uint64_t> JsonCursor::read_unsigned(std::uint64_t max, const Expected& expected)
{
    const int first = peek();
    if (first != '-' && !is_digit(first))
        return wrong_type(expected);
    const std::size_t start = offset_;
    const NumberShape shape = CV_TRY(scan_number());
    // "-0" is refused too, as the sign alone decides. Errors here point to the number's start,
    // since the offset is already past it.
    if (shape.negative)
        return error_at(start, "invalid value: negative number, expected " + expected.text());
    // Goes by the notation, not the value, so "1.0" and "1e2" are refused as well.
    if (shape.fraction_or_exponent)
        return error_at(start, "invalid type: floating-point number, expected " + expected.text());
    std::uint64_t value = 0;
    for (const char digit : shape.digits) {
        const std::uint64_t add = static_cast<std::uint64_t>(digit - '0');
        // Tests before multiplying, so `value` cannot overflow. With `max` 255 and `value` 25, a
        // next digit 5 passes (250 / 10 = 25), while a 6 fails (249 / 10 = 24).
        if (value > (max - add) / 10)
            return error_at(start, "invalid value: number out of range, expected " + expected.text());
        value = value * 10 + add;
    }
    return value;
}

Result<void> JsonCursor::scan_scalar()
{
    const int byte = peek();
    if (byte == '"')
        return scan_string(nullptr);
    if (byte == '-' || is_digit(byte)) {
        CV_TRY(scan_number());
        return {};
    }
    if (consume_literal("null") || consume_literal("true") || consume_literal("false"))
        return {};
    if (at_end())
        return error("EOF while parsing a value");
    return error("expected value");
}

Result<bool> JsonCursor::first_member(char close)
{
    skip_whitespace();
    // At the end of the text this still says a member follows; the read of that key or value then
    // reports the EOF.
    return !consume(close);
}

Result<bool> JsonCursor::next_member(char close)
{
    skip_whitespace();
    if (consume(close))
        return false;
    if (at_end())
        return error(close == '}' ? "EOF while parsing an object" : "EOF while parsing an array");
    if (!consume(','))
        return error(close == '}' ? "expected `,` or `}`" : "expected `,` or `]`");
    skip_whitespace();
    // The comma is already consumed, so a closing byte here means text such as "[1,]".
    if (peek() == close)
        return error("trailing comma");
    return true;
}

Result<std::string> JsonCursor::read_key()
{
    skip_whitespace();
    if (at_end())
        return error("EOF while parsing an object");
    if (peek() != '"')
        return error("key must be a string");
    std::string key = CV_TRY(read_string(Expected{"a key"}));
    skip_whitespace();
    if (!consume(':'))
        return error(at_end() ? "EOF while parsing an object" : "expected `:`");
    // Leaves the offset on the value's first byte, as `read_string` and `read_unsigned` skip no
    // whitespace themselves.
    skip_whitespace();
    return key;
}

// Iterative, so no depth of nesting can exhaust the stack; the only state is
// one byte per open container.
Result<void> JsonCursor::skip_value()
{
    // The closing bytes still awaited, innermost last: inside `[{"a":` it holds "]}".
    std::string closes;
    for (;;) {
        skip_whitespace();
        const int byte = peek();
        if (byte == '{' || byte == '[') {
            const char close = byte == '{' ? '}' : ']';
            ++offset_;
            // An empty container is not pushed; it counts as a finished value and goes on to the
            // loop below.
            if (CV_TRY(first_member(close))) {
                if (close == '}')
                    CV_TRY(read_key());
                closes.push_back(close);
                continue;
            }
        } else {
            CV_TRY(scan_scalar());
        }
        // A value has just ended, and may end several containers with it: after the 1 in "[[1]]"
        // both are popped. The return comes as soon as none is open, leaving text after the value
        // unread.
        for (;;) {
            if (closes.empty())
                return {};
            const char close = closes.back();
            if (CV_TRY(next_member(close))) {
                if (close == '}')
                    CV_TRY(read_key());
                // Another member follows, so the outer loop reads its value.
                break;
            }
            closes.pop_back();
        }
    }
}

std::unexpected<Error> JsonCursor::error(std::string_view problem) const
{
    return error_at(offset_, problem);
}

// Lines count line feeds; columns count characters, both from 1.
std::unexpected<Error> JsonCursor::error_at(std::size_t offset, std::string_view problem) const
{
    const std::string_view before = text_.substr(0, offset);
    const std::size_t line = 1 + std::ranges::count(before, '\n');
    const std::size_t last_feed = before.rfind('\n');
    const std::string_view line_text = last_feed == std::string_view::npos ? before : before.substr(last_feed + 1);
    const std::size_t column = 1 + std::ranges::count_if(line_text, [](char byte) {
        // UTF-8 continuation bytes have the top bits 10 and are not counted, so the two bytes of
        // "é" make one column.
        return (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
    });
    std::string text(problem);
    text += " at line " + std::to_string(line) + " column " + std::to_string(column);
    return cv::fail(std::move(text));
}

std::unexpected<Error> JsonCursor::wrong_type(const Expected& expected) const
{
    if (at_end())
        return error("EOF while parsing a value, expected " + expected.text());
    // Checked before the kind, since a byte-order mark starts no value and would otherwise be
    // reported as just an unexpected character.
    if (at_byte_order_mark())
        return error("unexpected byte-order mark, expected " + expected.text());
    const std::string_view kind = next_kind();
    if (kind.empty())
        return error("unexpected character, expected " + expected.text());
    return error("invalid type: " + std::string(kind) + ", expected " + expected.text());
}

} // namespace cv
