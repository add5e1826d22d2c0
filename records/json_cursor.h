#pragma once

#include "base/error.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace cv {

// What a read wants, for its errors: `what` ("a string", "struct Entry"),
// and the field and record it is for (both empty for a whole record).
struct Expected {
    std::string_view what;
    std::string_view field;
    std::string_view record;
    std::string text() const;
};

// A strict reader of JSON text, one token at a time. It never quotes the
// text in its errors (records hold secrets); an error names the problem and
// the line and column where it was found.
class JsonCursor {
public:
    explicit JsonCursor(std::string_view text);

    // Space, tab, line feed and carriage return only.
    void skip_whitespace();
    bool at_end() const { return offset_ == text_.size(); }
    std::size_t offset() const { return offset_; }
    // The next byte, or -1 at the end.
    int peek() const;
    // Consumes `byte` when it comes next.
    bool consume(char byte);

    Result<std::string> read_string(const Expected& expected);
    // Digits only: no sign, fraction or exponent, and at most `max`.
    Result<std::uint64_t> read_unsigned(std::uint64_t max, const Expected& expected);
    // Consumes `word` ("null", "true", "false") when it comes next.
    bool consume_literal(std::string_view word);
    // Reads through one well-formed value of any depth without keeping it.
    Result<void> skip_value();

    // Members of an object or array, after its opening byte: whether a
    // member follows (false once `close` is consumed). `next_member` reads
    // the "," between members.
    Result<bool> first_member(char close);
    Result<bool> next_member(char close);
    // An object's key and the ":" after it, up to its value.
    Result<std::string> read_key();

    std::unexpected<Error> error(std::string_view problem) const;
    std::unexpected<Error> error_at(std::size_t offset, std::string_view problem) const;
    // The value here is not what `expected` asks for.
    std::unexpected<Error> wrong_type(const Expected& expected) const;

private:
    bool at_byte_order_mark() const;
    // The kind of value starting here ("null", "boolean", "string",
    // "number", "object", "array"), or empty when no value starts here.
    std::string_view next_kind() const;
    Result<void> scan_string(std::string* out);
    Result<void> scan_escape(std::string* out);
    Result<void> scan_utf8(std::string* out);
    Result<std::uint32_t> scan_hex4();
    // The number's grammar only; the value is left to the caller.
    struct NumberShape {
        bool negative = false;
        bool fraction_or_exponent = false;
        std::string_view digits;
    };
    Result<NumberShape> scan_number();
    Result<void> scan_scalar();
    bool scan_digits();

    std::string_view text_;
    std::size_t offset_ = 0;
};

} // namespace cv
