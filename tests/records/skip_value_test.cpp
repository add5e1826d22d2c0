/*
 * Checks how the record reader treats an unknown member, `extra`: its value is passed over, yet
 * its JSON must still be well formed. `nested` builds deep values that the first two tests put
 * into a record; the third uses short malformed ones.
 */
#include "records/records.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace cv {
namespace {

// An "extra" value nested `depth` levels deep, alternating arrays and objects.
std::string nested(std::size_t depth)
{
    std::string open;
    std::string close;
    for (std::size_t level = 0; level < depth; ++level) {
        open += level % 2 == 0 ? "[1," : "{\"k\":null,\"v\":";
        close += level % 2 == 0 ? ']' : '}';
    }
    // Closers were gathered from the outside in, but the innermost must come first: depth 2 gives
    // `[1,{"k":null,"v":"deep"}]`.
    std::ranges::reverse(close);
    return open + "\"deep\"" + close;
}

TEST(SkippedValues, AreReadThroughWhateverTheirDepth)
{
    for (const std::size_t depth : {1u, 3u, 1000u, 200000u}) {
        const Result<T> t = read_t(R"({"ticket":"tk","extra":)" + nested(depth) + "}");
        ASSERT_TRUE(t) << depth << ": " << t.error().message;
        EXPECT_EQ(t->ticket, "tk");
    }
}

TEST(SkippedValues, MustStillBeWellFormedAtAnyDepth)
{
    for (const std::size_t depth : {1u, 1000u, 200000u}) {
        std::string extra = nested(depth);
        // Drops the outermost closer, so the record's own `}` arrives while the array is still
        // open.
        extra.pop_back();
        const Result<T> unclosed = read_t(R"({"ticket":"tk","extra":)" + extra + "}");
        EXPECT_FALSE(unclosed) << depth;

        std::string mismatched = nested(depth);
        mismatched.back() = mismatched.back() == ']' ? '}' : ']';
        EXPECT_FALSE(read_t(R"({"ticket":"tk","extra":)" + mismatched + "}")) << depth;
    }
}

TEST(SkippedValues, AreCheckedBeforeTheirRecordIsAccepted)
{
    // `ticket` stands before the broken value, so a reader that stopped once it had its field
    // would accept these.
    const std::string_view malformed[] = {
        R"({"ticket":"tk","extra":{"a"}})",
        R"({"ticket":"tk","extra":{"a":1,}})",
        R"({"ticket":"tk","extra":{1:2}})",
        R"({"ticket":"tk","extra":[,]})",
        R"({"ticket":"tk","extra":[1 2]})",
        R"({"ticket":"tk","extra":})",
    };
    for (const std::string_view input : malformed)
        EXPECT_FALSE(read_t(input)) << input;
}

} // namespace
} // namespace cv
