/*
 * Reads minisign keys and signatures and checks a file against them with OpenSSL's Ed25519. Both
 * readers split the text into lines, decode base64 and insist on exact line counts and byte
 * lengths, which the fixed-size copies rely on. Verification then compares key ids, checks the
 * file's signature, checks the global signature over the trusted comment, and reads the version
 * from that comment last. This order matters: the stated version means nothing until the comment
 * is proven.
 */
#include "updates/minisign.h"

#include "updates/base64.h"
#include "updates/semantic_version.h"

#include <algorithm>
#include <memory>
#include <openssl/evp.h>
#include <vector>

namespace cv {

namespace {

constexpr std::string_view untrusted_prefix = "untrusted comment: ";
constexpr std::string_view trusted_prefix = "trusted comment: ";

// The lines of a small text file: a line feed ends each, a carriage return before it goes,
// and a last line without a line feed counts.
std::vector<std::string_view> lines_of(std::string_view text)
{
    // The lines are views into `text`, which must outlive them. "a\r\nb\n" gives "a" and "b", with
    // no empty line at the end.
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        auto end = text.find('\n');
        auto line = text.substr(0, end);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        lines.push_back(line);
        // npos + 1 would wrap to 0 and remove nothing, so a last line without a line feed takes
        // the whole rest; otherwise the loop would not end.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    return lines;
}

// Does not check the length: `bytes` must hold at least N bytes.
template <size_t N>
void copy_bytes(std::array<uint8_t, N>& target, std::string_view bytes)
{
    std::copy_n(bytes.begin(), N, target.begin());
}

bool ed25519_valid(const MinisignKey& key, std::string_view message, const std::array<uint8_t, 64>& signature)
{
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> public_key(
        EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, key.key.data(), key.key.size()), &EVP_PKEY_free);
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    // The digest is null because Ed25519 does its own hashing. OpenSSL accepts the message only in
    // a single call, hence EVP_DigestVerify without updates.
    if (!public_key || !context || EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, public_key.get()) != 1)
        return false;
    return EVP_DigestVerify(context.get(), signature.data(), signature.size(),
               reinterpret_cast<const unsigned char*>(message.data()), message.size())
        == 1;
}

std::optional<std::string> blake2b_512(std::string_view file)
{
    std::string digest(64, '\0');
    unsigned int length = 0;
    if (EVP_Digest(file.data(), file.size(), reinterpret_cast<unsigned char*>(digest.data()), &length, EVP_blake2b512(), nullptr) != 1
        || length != digest.size())
        return std::nullopt;
    return digest;
}

} // namespace

// Decodes twice: the outer base64 gives the two-line key file, and its second line gives the key
// bytes.
Result<MinisignKey> read_minisign_key(std::string_view key_file_base64)
{
    auto refused = [] { return fail("the update key is not a minisign public key"); };
    auto file = decode_base64(key_file_base64);
    if (!file)
        return refused();
    auto lines = lines_of(*file);
    if (lines.size() != 2 || !lines[0].starts_with(untrusted_prefix))
        return refused();
    auto bytes = decode_base64(lines[1]);
    // 42 bytes are 2 for the algorithm, 8 for the key id and 32 for the key, which gives the
    // offsets 2 and 10 below.
    if (!bytes || bytes->size() != 42 || !bytes->starts_with("Ed"))
        return refused();
    MinisignKey key;
    copy_bytes(key.id, std::string_view(*bytes).substr(2, 8));
    copy_bytes(key.key, std::string_view(*bytes).substr(10, 32));
    return key;
}

Result<MinisignSignature> read_minisign_signature(std::string_view signature_file)
{
    auto refused = [] { return fail("the signature is not a minisign signature"); };
    auto lines = lines_of(signature_file);
    if (lines.size() != 4 || !lines[0].starts_with(untrusted_prefix) || !lines[2].starts_with(trusted_prefix))
        return refused();
    auto signature_bytes = decode_base64(lines[1]);
    auto global_bytes = decode_base64(lines[3]);
    // 74 bytes are 2 for the algorithm, 8 for the key id and 64 for the signature.
    if (!signature_bytes || signature_bytes->size() != 74 || !global_bytes || global_bytes->size() != 64)
        return refused();
    MinisignSignature signature;
    auto algorithm = std::string_view(*signature_bytes).substr(0, 2);
    if (algorithm != "ED" && algorithm != "Ed")
        return refused();
    signature.prehashed = algorithm == "ED";
    copy_bytes(signature.key_id, std::string_view(*signature_bytes).substr(2, 8));
    copy_bytes(signature.signature, std::string_view(*signature_bytes).substr(10, 64));
    signature.trusted_comment = std::string(lines[2].substr(trusted_prefix.size()));
    copy_bytes(signature.global_signature, *global_bytes);
    return signature;
}

Result<std::string> signed_version(std::string_view trusted_comment)
{
    constexpr std::string_view prefix = "version:";
    std::optional<std::string_view> found;
    size_t start = 0;
    // The equal case covers a comment that ends in a separator: `start` is then the size, substr
    // gives an empty field, and the missing separator ends the loop. In
    // "timestamp:1\tversion:1.2.0" the second field sets `found` to "1.2.0".
    while (start <= trusted_comment.size()) {
        auto end = trusted_comment.find_first_of("\t ", start);
        auto field = trusted_comment.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (field.starts_with(prefix)) {
            // A second version field is refused even when it repeats the first, so there is no
            // question of which one counts.
            if (found)
                return fail("the signature states more than one version");
            found = field.substr(prefix.size());
        }
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    if (!found)
        return fail("the signature states no version");
    return std::string(*found);
}

Result<void> verify_minisign(std::string_view file, const MinisignSignature& signature, const MinisignKey& key, std::string_view version)
{
    // Comparing ids only gives a clearer error for a wrong key; the proof is the signature check
    // below.
    if (signature.key_id != key.id)
        return fail("the signature was made with another key");
    // Stays empty for a signature over the file itself, and the check below then takes the file
    // instead of the digest.
    std::optional<std::string> digest;
    if (signature.prehashed) {
        digest = blake2b_512(file);
        if (!digest)
            return fail("the installer could not be hashed");
    }
    if (!ed25519_valid(key, digest ? std::string_view(*digest) : file, signature.signature))
        return fail("the signature does not match the installer");
    // The signed text is the 64 raw signature bytes followed by the comment without its prefix.
    // This ties the comment to this one signature, so a comment from another release does not
    // pass.
    std::string signed_text(reinterpret_cast<const char*>(signature.signature.data()), signature.signature.size());
    signed_text += signature.trusted_comment;
    if (!ed25519_valid(key, signed_text, signature.global_signature))
        return fail("the signature's trusted comment was altered");
    auto stated = CV_TRY(signed_version(signature.trusted_comment));
    // Compared as text, so versions of equal rank but different spelling, such as "1.2.0" and
    // "1.2.0+1", do not match.
    if (stated != version) {
        if (parse_semantic_version(stated))
            return fail("the signature is for version " + stated + ", not " + std::string(version));
        return fail("the signature is for another version than " + std::string(version));
    }
    return {};
}

} // namespace cv
