/*
 * Checks the base64 decoder and the minisign reader and verifier with signatures made during the
 * run. Two key pairs are created once for the suite, one to sign with and one to stand for a
 * stranger's key. Each verification parses the key and the signature first, then checks the file,
 * the trusted comment and the version named in it. Malformed input is tested against the readers
 * alone, so a refusal there owes nothing to the cryptography.
 */
#include "tests/updates/test_signing.h"
#include "updates/base64.h"
#include "updates/minisign.h"

#include <gtest/gtest.h>

using namespace cv;
using namespace cv::test;

namespace {

class Minisign : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Made once for all tests in the suite; the folder comes first because the keys are
        // created in it, and it is deleted last.
        folder_ = new TempFolder();
        key_ = new TestKey(make_test_key(folder_->path(), "release"));
        other_key_ = new TestKey(make_test_key(folder_->path(), "other"));
    }
    static void TearDownTestSuite()
    {
        delete key_;
        delete other_key_;
        delete folder_;
    }

    // CV_TRY returns at the first failure, so an error may come from reading the key, from reading
    // the signature or from the check itself.
    static Result<void> verify(const std::string& file, const std::string& signature, const TestKey& key, const std::string& version)
    {
        auto parsed_key = CV_TRY(read_minisign_key(key.public_base64));
        auto parsed_signature = CV_TRY(read_minisign_signature(signature));
        return verify_minisign(file, parsed_signature, parsed_key, version);
    }

    static inline TempFolder* folder_ = nullptr;
    static inline TestKey* key_ = nullptr;
    static inline TestKey* other_key_ = nullptr;
};

constexpr std::string_view base64_alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The signature with the lowest bit of the last symbol before the padding of one base64 line
// set: the same bytes under another text.
std::string with_stray_bits(std::string signature, int line)
{
    size_t start = 0;
    for (int i = 0; i < line; ++i)
        start = signature.find('\n', start) + 1;
    size_t end = signature.find('\n', start);
    // Skips the padding. In "eA==" this finds the A, whose value 0 becomes 1, giving "eB==": both
    // would decode to "x" if the unused bits were ignored.
    size_t last = signature.find_last_not_of('=', end - 1);
    auto value = base64_alphabet.find(signature[last]);
    // Padding leaves the low bits of the last symbol unused, and an encoder writes them as zero.
    // An odd value means the bit is already set, and the function would return the signature
    // unchanged.
    EXPECT_EQ(value % 2, 0u) << "the line has no unused bits";
    signature[last] = base64_alphabet[value | 1];
    return signature;
}

} // namespace

TEST(Base64, DecodesOnlyTheOneTextOfItsBytes)
{
    struct Case {
        std::string_view text;
        std::optional<std::string_view> bytes;
    };
    // "AA==" is one zero byte, so its view needs an explicit length. "AB==" differs only in bits
    // that no byte uses and must be refused, as must missing padding, padding in the middle and a
    // trailing line break.
    const Case cases[] = {
        {"", ""},
        {"AA==", std::string_view("\0", 1)},
        {"AB==", std::nullopt},
        {"AAA=", std::string_view("\0\0", 2)},
        {"AAB=", std::nullopt},
        {"eA==", "x"},
        {"eB==", std::nullopt},
        {"eHk=", "xy"},
        {"eHl=", std::nullopt},
        {"eHl6", "xyz"},
        {"eHl", std::nullopt},
        {"eH=6", std::nullopt},
        {"eHl6\n", std::nullopt},
    };
    for (const auto& c : cases) {
        auto bytes = decode_base64(c.text);
        EXPECT_EQ(bytes, c.bytes ? std::optional<std::string>(*c.bytes) : std::nullopt) << c.text;
    }
}

TEST_F(Minisign, AcceptsOnlyTheRightFileKeyAndVersion)
{
    const std::string installer = "the installer's bytes\n";
    const auto& folder = folder_->path();
    // Signs the same bytes under the given trusted comment, so those rows differ in the comment
    // alone.
    auto signed_for = [&](const std::string& comment) { return sign_bytes(folder, installer, *key_, {comment}); };
    auto good = signed_for("version:0.2.27");
    std::string altered_comment = good;
    // Both texts are 14 characters long. The row using this asks for 0.2.28, so the version would
    // match and only the signature over the comment can give the change away.
    altered_comment.replace(altered_comment.find("version:0.2.27"), 14, "version:0.2.28");

    struct Case {
        const char* name;
        std::string file;
        std::string signature;
        const TestKey* key;
        std::string version;
        std::optional<std::string> error;
    };
    // The version is looked up among the fields of the trusted comment, and exactly one must be
    // there. A stated version that is not well formed, such as "../x", is not repeated in the
    // error message.
    const Case cases[] = {
        {"signed for the version", installer, good, key_, "0.2.27", std::nullopt},
        {"legacy format", installer, sign_bytes(folder, installer, *key_, {"version:0.2.27", true}), key_, "0.2.27", std::nullopt},
        {"version among other fields", installer, signed_for("timestamp:1\tversion:0.2.27\tfile:x"), key_, "0.2.27", std::nullopt},
        {"another key", installer, good, other_key_, "0.2.27", "the signature was made with another key"},
        {"altered file", installer + "!", good, key_, "0.2.27", "the signature does not match the installer"},
        {"truncated file", installer.substr(0, 5), good, key_, "0.2.27", "the signature does not match the installer"},
        {"altered trusted comment", installer, altered_comment, key_, "0.2.28", "the signature's trusted comment was altered"},
        {"no version stated", installer, sign_bytes(folder, installer, *key_, {}), key_, "0.2.27", "the signature states no version"},
        {"another version", installer, signed_for("version:0.2.28"), key_, "0.2.27", "the signature is for version 0.2.28, not 0.2.27"},
        {"a version that is no version", installer, signed_for("version:../x"), key_, "0.2.27",
            "the signature is for another version than 0.2.27"},
        {"two versions", installer, signed_for("version:0.2.27 version:0.2.28"), key_, "0.2.27",
            "the signature states more than one version"},
    };
    for (const auto& c : cases) {
        auto result = verify(c.file, c.signature, *c.key, c.version);
        // An unexpected success compares as "accepted", which fails readably instead of asking a
        // successful result for its error.
        if (c.error)
            EXPECT_EQ(result ? "accepted" : result.error().message, *c.error) << c.name;
        else
            EXPECT_TRUE(result) << c.name << ": " << result.error().message;
    }
}

TEST_F(Minisign, RefusesMalformedKeysAndSignatures)
{
    auto good = sign_bytes(folder_->path(), "x", *key_, {"version:1.0.0"});
    // The search for "trusted comment:" starts at 10 because "untrusted comment:" on the first
    // line contains the same words from offset 2. The last two entries carry the right bytes in a
    // second spelling and must be refused for that alone.
    const std::string bad_signatures[] = {
        "",
        "not a signature",
        good.substr(0, good.size() / 2),
        good.substr(good.find('\n') + 1),
        "untrusted comment: x\nRUQ=\ntrusted comment: version:1.0.0\nAAAA\n",
        std::string(good).replace(good.find("trusted comment:", 10), 16, "trusted_comment:"),
        with_stray_bits(good, 1),
        with_stray_bits(good, 3),
    };
    for (const auto& signature : bad_signatures)
        EXPECT_FALSE(read_minisign_signature(signature)) << signature;

    // In turn: empty, not base64, a comment with no key line, a key that is too short, and a real
    // key with its start cut off.
    const std::string bad_keys[] = {"", "!!!!", encode_base64("untrusted comment: x\n"),
        encode_base64("untrusted comment: x\nRWQAAAAAAAAAAAAA\n"), key_->public_base64.substr(4)};
    for (const auto& key : bad_keys)
        EXPECT_FALSE(read_minisign_key(key)) << key;
    // The untouched key is read, so the refusals above come from the damage done to the text.
    EXPECT_TRUE(read_minisign_key(key_->public_base64));
}
