/*
 * Checks decode_request_path against tables of request paths and the exact bytes expected back.
 * One table covers percent escapes, the other covers decoded bytes that are not valid UTF-8. Whole
 * strings are compared, so bytes that should pass through untouched are checked too.
 */
#include "shell/request_path.h"

#include <gtest/gtest.h>

namespace cv {
namespace {

struct DecodeCase {
    std::string_view path;
    std::string_view decoded;
};

TEST(DecodeRequestPath, PercentDecodesEveryValidEscapeAndKeepsTheRest)
{
    // Decoding is a single pass: "/%2541" gives "/%41", because the % that comes out of %25 is not
    // read again. The last row states a length of 4, since a view made from the bare literal would
    // end at the zero byte.
    const DecodeCase cases[] = {
        {"/assets/main.js", "/assets/main.js"},
        {"/assets%2Fmain.js", "/assets/main.js"},
        {"/assets%2fmain.js", "/assets/main.js"},
        {"%5Cshare%5cicon.png", "\\share\\icon.png"},
        {"/%2e%2E/x", "/../x"},
        {"/a%20b", "/a b"},
        {"/100%", "/100%"},
        {"/100%2", "/100%2"},
        {"/%zz%4", "/%zz%4"},
        {"/%%41", "/%A"},
        {"/%2541", "/%41"},
        {"/a%00b", std::string_view("/a\0b", 4)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(decode_request_path(c.path), c.decoded) << "path \"" << c.path << "\"";
}

TEST(DecodeRequestPath, ReplacesEachMaximalInvalidUtf8SequenceWithOneReplacementCharacter)
{
    // A cut-off sequence that began well counts once: %E2%82 before x gives one EF BF BD and the x
    // survives. %E0%80%AF is wrong from its second byte, so its three bytes give three.
    const DecodeCase cases[] = {
        {"/caf%C3%A9", "/caf\xC3\xA9"},
        {"/\xE2\x82\xAC%F0%9F%98%80", "/\xE2\x82\xAC\xF0\x9F\x98\x80"},
        {"/%FF.txt", "/\xEF\xBF\xBD.txt"},
        {"/%C3", "/\xEF\xBF\xBD"},
        {"/%C3x", "/\xEF\xBF\xBDx"},
        {"/%E2%82", "/\xEF\xBF\xBD"},
        {"/%E2%82x", "/\xEF\xBF\xBDx"},
        {"/%F0%9F%98", "/\xEF\xBF\xBD"},
        // Overlong forms, surrogates and code points past U+10FFFF: the lead byte alone is bad.
        {"/%C0%AF", "/\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"/%E0%80%AF", "/\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"/%ED%A0%80", "/\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"/%F4%90%80%80", "/\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"/%80%BF", "/\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"/%EF%BF%BD", "/\xEF\xBF\xBD"},
        {"/%F4%8F%BF%BF", "/\xF4\x8F\xBF\xBF"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(decode_request_path(c.path), c.decoded) << "path \"" << c.path << "\"";
}

} // namespace
} // namespace cv
