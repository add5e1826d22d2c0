/*
 * Runs tables of JSON texts through the record readers and checks either the text written back or
 * the error given. Each row carries a Reread function, which reads one kind of record and writes
 * it again, so one parameterized test can serve many kinds. Accepted rows compare the whole
 * output, refused rows look for a piece of the message. The last test calls read_token directly to
 * check that errors do not repeat input.
 */
#include "reread.h"

#include <gtest/gtest.h>

#include <cctype>

namespace cv::testing {
namespace {

// Test names from the cases' descriptions: letters and digits kept, the rest "_".
template <class Case>
std::string case_name(const ::testing::TestParamInfo<Case>& info)
{
    // GoogleTest needs distinct names within a suite, so two descriptions in one table must still
    // differ after the replacement: "a-b" and "a b" would both become "a_b".
    std::string name = info.param.what;
    for (char& c : name) {
        // isalnum is undefined for negative values other than EOF, and a plain char above 0x7F can
        // be negative, hence the cast.
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    }
    return name;
}

// A text that must be read, with the text expected when the record is written back. The members
// only point at string literals, so rows can be copied freely.
struct Accepted {
    const char* what;
    Reread reread;
    // Most rows use raw literals, in which a backslash reaches the reader as part of a JSON
    // escape. Rows that need real line ends or single bytes use ordinary literals, where the C++
    // compiler resolves the escape first.
    std::string_view input;
    std::string_view written;
};

// A record may be an object with its keys in any order or an array with the fields in their fixed
// order; both are written as an object in that order, so ["a","b",1] as an Entry becomes path a,
// sha256 b, bytes 1. A missing etag and a null one are both written as null, but in an array the
// null must hold its place. Unknown keys are skipped, also when only their case differs. The
// largest 64-bit integer must come back digit for digit, which a double could not do.
const Accepted accepted_cases[] = {
    {"O in object form", o, R"({"url":"/whats-new.html"})", R"({"url":"/whats-new.html"})"},
    {"O in array form", o, R"(["/whats-new.html"])", R"({"url":"/whats-new.html"})"},
    {"keys in any order", token, R"({"server":"https://live.test","name":"Ann","expiresAt":5,"token":"k"})",
        R"({"token":"k","expiresAt":5,"name":"Ann","server":"https://live.test"})"},
    {"Token in array form", token, R"(["k",5,"Ann","https://live.test"])",
        R"({"token":"k","expiresAt":5,"name":"Ann","server":"https://live.test"})"},
    {"largest u64", token, R"({"token":"k","expiresAt":18446744073709551615,"name":"n","server":"s"})",
        R"({"token":"k","expiresAt":18446744073709551615,"name":"n","server":"s"})"},
    {"zero u64", reply, R"({"token":"k","expiresAt":0,"name":"n"})", R"({"token":"k","expiresAt":0,"name":"n"})"},
    {"Reply in array form", reply, R"(["k",1767225600000,"n"])", R"({"token":"k","expiresAt":1767225600000,"name":"n"})"},
    {"Meta without etag", meta,
        R"({"path":"/a?b=1","content_type":"text/html","stored_ms":1,"max_age":2,"swr":3,"immutable":false,"cache_control":"max-age=2"})",
        R"({"path":"/a?b=1","etag":null,"content_type":"text/html","stored_ms":1,"max_age":2,"swr":3,"immutable":false,"cache_control":"max-age=2"})"},
    {"Meta with null etag", meta,
        R"({"path":"/a","etag":null,"content_type":"t","stored_ms":1,"max_age":2,"swr":3,"immutable":true,"cache_control":""})",
        R"({"path":"/a","etag":null,"content_type":"t","stored_ms":1,"max_age":2,"swr":3,"immutable":true,"cache_control":""})"},
    {"Meta with etag", meta,
        R"({"path":"/a","etag":"\"v1\"","content_type":"t","stored_ms":1,"max_age":2,"swr":3,"immutable":true,"cache_control":""})",
        R"({"path":"/a","etag":"\"v1\"","content_type":"t","stored_ms":1,"max_age":2,"swr":3,"immutable":true,"cache_control":""})"},
    {"Meta in array form with null etag", meta, R"(["/a",null,"t",1,2,3,false,"c"])",
        R"({"path":"/a","etag":null,"content_type":"t","stored_ms":1,"max_age":2,"swr":3,"immutable":false,"cache_control":"c"})"},
    {"Crash", crash, R"({"at":1767225600,"version":"0.2.26","message":"boom","source":"main.cpp:10"})",
        R"({"at":1767225600,"version":"0.2.26","message":"boom","source":"main.cpp:10"})"},
    {"Marker in array form", marker, R"(["0.2.20","0.2.26",true,1767225600])",
        R"({"from":"0.2.20","to":"0.2.26","relaunch":true,"at":1767225600})"},
    {"Index version 0 with no entries", index, R"({"version":0,"id":"x","entries":[]})", R"({"version":0,"id":"x","entries":[]})"},
    {"largest u32", index, R"({"version":4294967295,"id":"x","entries":[]})", R"({"version":4294967295,"id":"x","entries":[]})"},
    {"Index entries in both forms", index,
        R"({"id":"i","entries":[{"bytes":3,"path":"a.png","sha256":"ab"}, ["b.png","cd",4]],"version":2})",
        R"({"version":2,"id":"i","entries":[{"path":"a.png","sha256":"ab","bytes":3},{"path":"b.png","sha256":"cd","bytes":4}]})"},
    {"Entry alone", entry, R"(["a","b",1])", R"({"path":"a","sha256":"b","bytes":1})"},
    {"followed by a line feed", o, "{\"url\":\"u\"}\n", R"({"url":"u"})"},
    {"followed by CR LF", o, "{\"url\":\"u\"}\r\n", R"({"url":"u"})"},
    {"whitespace everywhere", o, " \t\r\n{ \"url\" :\n\"u\" }\t", R"({"url":"u"})"},
    {"whitespace in array form", o, "[ \"u\" ]", R"({"url":"u"})"},
    {"unknown keys of every kind skipped", o, R"({"a":-1.5e+10,"b":true,"c":null,"d":"s","e":{},"f":[],"url":"u","g":0})",
        R"({"url":"u"})"},
    {"key differing in case skipped", o, R"({"URL":5,"url":"u"})", R"({"url":"u"})"},
    {"key matched after its escapes", o, R"({"\u0075rl":"u"})", R"({"url":"u"})"},
    {"string escapes decoded", o, R"({"url":"q\"b\\s\/b\bf\fn\nr\rt\tc\u0001e\u00e9s\ud83d\ude00"})",
        "{\"url\":\"q\\\"b\\\\s/b\\bf\\fn\\nr\\rt\\tc\\u0001e\xC3\xA9s\xF0\x9F\x98\x80\"}"},
    {"raw UTF-8 kept", o, "{\"url\":\"\xE2\x82\xAC\x7F\"}", "{\"url\":\"\xE2\x82\xAC\x7F\"}"},
};

// GoogleTest finds this overload by argument-dependent lookup and prints the description for a
// failed row instead of the bytes of the struct.
void PrintTo(const Accepted& c, std::ostream* out) { *out << c.what; }

// Ties the row type to the suite; it needs no set-up because each row is complete in itself.
class RecordAccepted : public ::testing::TestWithParam<Accepted> {};

TEST_P(RecordAccepted, ReadsAsTheRecordItNames)
{
    const Accepted& c = GetParam();
    const Result<std::string> written = c.reread(c.input);
    // Has to be an ASSERT, because the next line reads the value, which a failed result does not
    // have.
    ASSERT_TRUE(written) << written.error().message;
    EXPECT_EQ(*written, c.written);
}

// The parts of a test's name come together here, as in
// Records/RecordAccepted.ReadsAsTheRecordItNames/O_in_object_form, which can be used to filter for
// one row.
INSTANTIATE_TEST_SUITE_P(Records, RecordAccepted, ::testing::ValuesIn(accepted_cases), case_name<Accepted>);

// A text that must not be read, with a part of the message it must give.
struct Refused {
    const char* what;
    Reread reread;
    // Text in a part that the record does not need is still checked in full: a bad literal, number
    // or UTF-8 byte under an unknown key refuses the whole record. Surrogate escapes must come as
    // a leading and a trailing one together, and overlong or cut-off UTF-8 is refused as well.
    std::string_view input;
    // Lines and columns count from 1, and a wrong value is placed at its first character: in
    // {"url":null} the brace, the quoted key and the colon fill columns 1 to 7, so null is at 8.
    // Columns count characters and not bytes, so the two-byte letter in the last row leaves the 5
    // at column 14 and not 15. When the text ends too early, the place is one past its end: the
    // unclosed object has 10 characters and reports column 11.
    std::string_view error;
};

const Refused refused_cases[] = {
    {"null for a string", o, R"({"url":null})",
        "invalid type: null, expected a string (field `url` of struct O) at line 1 column 8"},
    {"empty object", o, "{}", "missing field `url` in struct O at line 1 column 2"},
    {"duplicate key with equal values", t, R"({"ticket":"a","ticket":"a"})",
        "duplicate field `ticket` in struct T at line 1 column 15"},
    {"duplicate key through an escape", t, R"({"ticket":"a","\u0074icket":"b"})", "duplicate field `ticket` in struct T"},
    {"malformed skipped value", t, R"({"ticket":"a","extra":[1,}]})", "expected value at line 1 column 26"},
    {"number for etag", meta,
        R"({"path":"/a","etag":5,"content_type":"t","stored_ms":1,"max_age":2,"swr":3,"immutable":true,"cache_control":""})",
        "invalid type: number, expected a string or null (field `etag` of struct Meta) at line 1 column 21"},
    {"fraction and exponent", token, R"({"token":"k","expiresAt":1.7e12,"name":"n","server":"s"})",
        "invalid type: floating-point number, expected an unsigned 64-bit integer (field `expiresAt` of struct Token) at line 1 column 26"},
    {"fraction only", reply, R"({"token":"k","expiresAt":1.0,"name":"n"})", "invalid type: floating-point number"},
    {"exponent only", reply, R"({"token":"k","expiresAt":1e3,"name":"n"})", "invalid type: floating-point number"},
    {"negative", token, R"({"token":"k","expiresAt":-1,"name":"n","server":"s"})",
        "invalid value: negative number, expected an unsigned 64-bit integer (field `expiresAt` of struct Token)"},
    {"negative zero", reply, R"({"token":"k","expiresAt":-0,"name":"n"})", "invalid value: negative number"},
    {"plus sign", reply, R"({"token":"k","expiresAt":+1,"name":"n"})", "unexpected character, expected an unsigned 64-bit integer"},
    {"leading zero", reply, R"({"token":"k","expiresAt":01,"name":"n"})", "invalid number at line 1 column 27"},
    {"integer as string", reply, R"({"token":"k","expiresAt":"1700000000000","name":"n"})", "invalid type: string, expected an unsigned 64-bit integer"},
    {"above u64", token, R"({"token":"k","expiresAt":18446744073709551616,"name":"n","server":"s"})",
        "invalid value: number out of range, expected an unsigned 64-bit integer (field `expiresAt` of struct Token)"},
    {"far above u64", reply, R"({"token":"k","expiresAt":99999999999999999999999,"name":"n"})", "number out of range"},
    {"above u32", index, R"({"version":4294967296,"id":"x","entries":[]})",
        "invalid value: number out of range, expected an unsigned 32-bit integer (field `version` of struct Index) at line 1 column 12"},
    {"Token without server", token, R"({"token":"k","expiresAt":1,"name":"n"})", "missing field `server` in struct Token"},
    {"Reply without name", reply, R"({"token":"k","expiresAt":1})", "missing field `name` in struct Reply"},
    {"first missing in field order", token, R"({"name":"n"})", "missing field `token` in struct Token"},
    {"key differing in case", token, R"({"Token":"k","expiresAt":1,"name":"n","server":"s"})", "missing field `token` in struct Token"},
    {"number for a string", o, R"({"url":5})", "invalid type: number, expected a string"},
    {"string for a boolean", marker, R"({"from":"a","to":"b","relaunch":"true","at":1})",
        "invalid type: string, expected a boolean (field `relaunch` of struct Marker)"},
    {"number for a boolean", marker, R"({"from":"a","to":"b","relaunch":1,"at":1})", "invalid type: number, expected a boolean"},
    {"object for entries", index, R"({"version":1,"id":"x","entries":{}})",
        "invalid type: object, expected an array of struct Entry (field `entries` of struct Index)"},
    {"number as an entry", index, R"({"version":1,"id":"x","entries":[5]})", "invalid type: number, expected struct Entry at line 1 column 34"},
    {"entry without bytes", index, R"({"version":1,"id":"x","entries":[{"path":"a","sha256":"b"}]})", "missing field `bytes` in struct Entry"},
    {"short entry array", index, R"({"version":1,"id":"x","entries":[["a","b"]]})", "invalid length 2, expected struct Entry with 3 elements"},
    {"trailing comma in entries", index, R"({"version":1,"id":"x","entries":[["a","b",1],]})", "trailing comma"},
    {"trailing character", o, R"({"url":"u"}x)", "trailing characters after struct O at line 1 column 12"},
    {"second record", o, R"({"url":"u"} {"url":"v"})", "trailing characters after struct O at line 1 column 13"},
    {"byte-order mark before", o, "\xEF\xBB\xBF{\"url\":\"u\"}", "unexpected byte-order mark, expected struct O at line 1 column 1"},
    {"byte-order mark after", o, "{\"url\":\"u\"}\xEF\xBB\xBF", "trailing characters after struct O at line 1 column 12"},
    {"empty input", o, "", "EOF while parsing a value, expected struct O at line 1 column 1"},
    {"whitespace alone", o, " \n ", "EOF while parsing a value, expected struct O at line 2 column 2"},
    {"null record", o, "null", "invalid type: null, expected struct O at line 1 column 1"},
    {"string record", o, R"("/whats-new.html")", "invalid type: string, expected struct O"},
    {"number record", crash, "5", "invalid type: number, expected struct Crash"},
    {"boolean record", marker, "true", "invalid type: boolean, expected struct Marker"},
    {"short Token array", token, R"(["k",1])", "invalid length 2, expected struct Token with 4 elements at line 1 column 7"},
    {"empty T array", t, "[]", "invalid length 0, expected struct T with 1 element at line 1 column 2"},
    {"long O array", o, R"(["a", "b"])", "too many elements, expected struct O with 1 element at line 1 column 7"},
    {"Meta array without etag", meta, R"(["/a","t",1,2,3,false,"c"])", "invalid type: number, expected a string (field `content_type` of struct Meta)"},
    {"Meta array with number etag", meta, R"(["/a",5,"t",1,2,3,false,"c"])", "invalid type: number, expected a string or null"},
    {"short Meta array", meta, R"(["/a"])", "invalid length 1, expected struct Meta with 8 elements"},
    {"short Reply array", reply, R"(["k"])", "invalid length 1, expected struct Reply with 3 elements"},
    {"short Crash array", crash, "[1]", "invalid length 1, expected struct Crash with 4 elements"},
    {"short Marker array", marker, "[]", "invalid length 0, expected struct Marker with 4 elements"},
    {"short Index array", index, "[1]", "invalid length 1, expected struct Index with 3 elements"},
    {"short O array", o, "[]", "invalid length 0, expected struct O with 1 element"},
    {"unclosed object", o, R"({"url":"u")", "EOF while parsing an object at line 1 column 11"},
    {"unclosed array", o, R"(["u")", "EOF while parsing an array"},
    {"trailing comma in object", o, R"({"url":"u",})", "trailing comma at line 1 column 12"},
    {"missing colon", o, R"({"url" "u"})", "expected `:` at line 1 column 8"},
    {"unquoted key", o, R"({url:"u"})", "key must be a string at line 1 column 2"},
    {"missing comma", o, R"({"url":"u" "x":1})", "expected `,` or `}` at line 1 column 12"},
    {"missing comma in array", o, R"(["u" 1])", "expected `,` or `]`"},
    {"unterminated string", o, R"({"url":"u)", "EOF while parsing a string"},
    {"invalid escape", o, R"({"url":"\x"})", "invalid escape at line 1 column 9"},
    {"short unicode escape", o, R"({"url":"\u12"})", "invalid escape"},
    {"lone leading surrogate", o, R"({"url":"\ud83d"})", "lone leading surrogate in hex escape"},
    {"leading surrogate before a non-surrogate", o, R"({"url":"\ud83d\u0041"})", "lone leading surrogate in hex escape"},
    {"lone trailing surrogate", o, R"({"url":"\ude00"})", "lone trailing surrogate in hex escape"},
    {"raw control character", o, "{\"url\":\"a\tb\"}", "control character in string at line 1 column 10"},
    {"invalid UTF-8 byte", o, "{\"url\":\"\xFF\"}", "invalid UTF-8 in string"},
    {"overlong UTF-8", o, "{\"url\":\"\xC0\xAF\"}", "invalid UTF-8 in string"},
    {"encoded surrogate", o, "{\"url\":\"\xED\xA0\x80\"}", "invalid UTF-8 in string"},
    {"truncated UTF-8", o, "{\"url\":\"\xE2\x82\"}", "invalid UTF-8 in string"},
    {"invalid UTF-8 in a skipped key", o, "{\"\xFF\":1,\"url\":\"u\"}", "invalid UTF-8 in string"},
    {"bad literal in a skipped value", o, R"({"url":"u","x":tru})", "expected value at line 1 column 16"},
    {"bad number in a skipped value", o, R"({"url":"u","x":1.})", "invalid number"},
    {"bad exponent in a skipped value", o, R"({"url":"u","x":1e})", "invalid number"},
    {"line and column across lines", o, "{\n  \"url\": 5\n}", "invalid type: number, expected a string (field `url` of struct O) at line 2 column 10"},
    {"column counts characters", o, "{\"\xC3\xA9\":0,\"url\":5}", "at line 1 column 14"},
};

// Separate from the overload for Accepted because the two row types are unrelated; without it a
// failed row would be shown as raw bytes.
void PrintTo(const Refused& c, std::ostream* out) { *out << c.what; }

// A suite of its own, since a parameterized fixture has one row type and these rows expect an
// error.
class RecordRefused : public ::testing::TestWithParam<Refused> {};

// Integers are judged by how they are spelled, not just by their value: 1.0 and 1e3 count as
// floating-point and -0 as negative, though all three equal whole numbers in range. The limits are
// met exactly, as 4294967296 is one above the largest 32-bit value and 18446744073709551616 one
// above the largest 64-bit value. Quoted numbers are not converted.
TEST_P(RecordRefused, GivesAnErrorNamingTheProblemAndPlace)
{
    const Refused& c = GetParam();
    const Result<std::string> written = c.reread(c.input);
    // The streamed text is evaluated only when the assertion fails, which is when written holds a
    // value, so reading it there is valid. Returning here also keeps error() from being called on
    // a result without an error.
    ASSERT_FALSE(written) << "read as " << *written;
    // Searches for a part of the message, so a row can leave out the place or the field when only
    // the kind of problem matters. Changing the wording of a reader's error therefore means
    // changing the rows that quote it.
    EXPECT_NE(written.error().message.find(c.error), std::string::npos)
        << "error: " << written.error().message << "\nwanted: " << c.error;
}

// Uses the same prefix as the accepted table; the names do not clash because the suite name
// differs. case_name is instantiated for Refused and relies on its member what.
INSTANTIATE_TEST_SUITE_P(Records, RecordRefused, ::testing::ValuesIn(refused_cases), case_name<Refused>);

// Token records hold a credential, and an error message may end up where the record itself would
// not, so a message may name fields and types but not repeat what the input held.
TEST(RecordErrors, NeverQuoteTheInputsValues)
{
    // The inputs fail in different ways, since each kind of error builds its own message: a string
    // where a number belongs, a repeated key, an array of 3 elements where Token has 4, a bare
    // string, text after the record and an invalid escape. In {"SECRET":1} the word is a key, so
    // the name of an unknown key must stay out of the message too.
    const std::string_view inputs[] = {
        R"({"token":"SECRET","expiresAt":"SECRET","name":"n","server":"s"})",
        R"({"token":"SECRET","token":"SECRET"})",
        R"(["SECRET",1,"n"])",
        R"("SECRET")",
        R"({"SECRET":1})",
        R"({"token":"SECRET","expiresAt":1,"name":"n","server":"s"}SECRET)",
        R"({"token":"SECRET\q"})",
    };
    for (const std::string_view input : inputs) {
        const Result<Token> token = read_token(input);
        // An input that was read by mistake stops the test here, because error() may only be
        // called on a failed result.
        ASSERT_FALSE(token) << input;
        EXPECT_EQ(token.error().message.find("SECRET"), std::string::npos) << token.error().message;
    }
}

} // namespace
} // namespace cv::testing
