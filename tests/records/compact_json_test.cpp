/*
 * Checks that write_compact_json gives one exact text for a value, with sorted keys and valid
 * UTF-8.
 */
#include "records/compact_json.h"

#include <gtest/gtest.h>

namespace cv {
namespace {

TEST(CompactJson, SortsKeysByByteAndLeavesOutWhitespace)
{
    nlohmann::json value;
    value["b"] = 1;
    value["\xC3\xA9"] = 2;
    value["Z"] = 3;
    value["a"] = {{"d", true}, {"c", nullptr}};
    value["list"] = {3, "x", 1.5};
    // By byte value Z comes before a, and the key starting with C3 comes after the ASCII ones.
    EXPECT_EQ(write_compact_json(value), "{\"Z\":3,\"a\":{\"c\":null,\"d\":true},\"b\":1,\"list\":[3,\"x\",1.5],\"\xC3\xA9\":2}");
}

TEST(CompactJson, ReplacesInvalidUtf8InsteadOfFailing)
{
    const nlohmann::json value = {{"error", "bad \xFF byte"}};
    // The bad byte becomes U+FFFD, three bytes in UTF-8; by default dump in nlohmann::json throws
    // here.
    EXPECT_EQ(write_compact_json(value), "{\"error\":\"bad \xEF\xBF\xBD byte\"}");
}

TEST(CompactJson, EscapesControlCharactersAndKeepsUtf8)
{
    const nlohmann::json value = "a\"\\\n\x01/\xC3\xA9";
    EXPECT_EQ(write_compact_json(value), "\"a\\\"\\\\\\n\\u0001/\xC3\xA9\"");
}

} // namespace
} // namespace cv
