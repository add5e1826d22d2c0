/*
 * Pins which texts parse as a semantic version and how parsed versions are ordered. The ordering
 * test relies on the parser, since it builds both sides of each comparison from text.
 */
#include "updates/semantic_version.h"

#include <gtest/gtest.h>

using namespace cv;

TEST(SemanticVersion, ReadsOnlyWhatSemanticVersioningAllows)
{
    struct Case {
        const char* text;
        bool accepted;
    };
    // The number rows sit on both sides of the largest 64-bit value: 18446744073709551615 is read,
    // one more is refused instead of wrapping. The last row uses allowed characters throughout, so
    // its length is what gets it refused.
    const Case cases[] = {
        {"0.2.26", true},
        {"1.0.0-alpha.1", true},
        {"1.0.0-0.3.7", true},
        {"1.0.0-x-y-z.--", true},
        {"1.0.0+20130313144700", true},
        {"1.0.0-beta+exp.sha.5114f85", true},
        {"18446744073709551615.0.0", true},
        {"", false},
        {"1.2", false},
        {"1.2.3.4", false},
        {"01.2.3", false},
        {"1.2.03", false},
        {"1.2.3-01", false},
        {"1.2.3-", false},
        {"1.2.3-a..b", false},
        {"1.2.3+", false},
        {"v1.2.3", false},
        {" 1.2.3", false},
        {"1.2.3/../../x", false},
        {"1.2.3\n", false},
        {"18446744073709551616.0.0", false},
        {"1.2.3-aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parse_semantic_version(c.text).has_value(), c.accepted) << c.text;
}

TEST(SemanticVersion, OrdersByPrecedence)
{
    // Each is lower than the next, as semantic versioning lists them.
    const char* ascending[] = {"0.2.9", "0.2.26", "0.10.0", "1.0.0-alpha", "1.0.0-alpha.1", "1.0.0-alpha.beta", "1.0.0-beta",
        "1.0.0-beta.2", "1.0.0-beta.11", "1.0.0-rc.1", "1.0.0", "2.0.0", "10.0.0"};
    // Compares neighbours in both directions, 12 pairs from 13 entries. Text order would put
    // 0.2.26 before 0.2.9 and beta.11 before beta.2.
    for (size_t i = 0; i + 1 < std::size(ascending); ++i) {
        // Entries must parse, because the result is dereferenced without a test.
        auto lower = *parse_semantic_version(ascending[i]);
        auto higher = *parse_semantic_version(ascending[i + 1]);
        EXPECT_EQ(compare_versions(lower, higher), std::strong_ordering::less) << ascending[i] << " < " << ascending[i + 1];
        EXPECT_EQ(compare_versions(higher, lower), std::strong_ordering::greater) << ascending[i + 1] << " > " << ascending[i];
    }
    // Build metadata after the plus sign has no part in precedence, so different texts can compare
    // equal.
    EXPECT_EQ(compare_versions(*parse_semantic_version("1.0.0+a"), *parse_semantic_version("1.0.0+b")), std::strong_ordering::equal);
}
