/*
 * Makes the verifier and challenge for one sign-in from the system's random source, both written
 * with the same base64 encoder.
 */
#include "signin/pkce.h"

#include <array>
#include <openssl/crypto.h>
#include <openssl/rand.h>
#include <openssl/sha.h>
#include <span>

namespace cv {

namespace {

// RFC 4648's URL-safe alphabet, without padding.
std::string base64_url(std::span<const unsigned char> bytes)
{
    static constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::string text;
    // The exact length, rounded up: 32 bytes give (128 + 2) / 3 = 43 characters.
    text.reserve((bytes.size() * 4 + 2) / 3);
    size_t at = 0;
    for (; at + 3 <= bytes.size(); at += 3) {
        uint32_t group = bytes[at] << 16 | bytes[at + 1] << 8 | bytes[at + 2];
        // Three bytes form 24 bits, read as four 6-bit digits from the top.
        for (int shift = 18; shift >= 0; shift -= 6)
            text.push_back(alphabet[(group >> shift) & 63]);
    }
    // One byte left over gives two characters, two bytes give three. For 32 bytes, ten full groups
    // give 40 characters and the last two bytes add 3.
    size_t rest = bytes.size() - at;
    if (rest > 0) {
        uint32_t group = bytes[at] << 16 | (rest == 2 ? bytes[at + 1] << 8 : 0);
        text.push_back(alphabet[(group >> 18) & 63]);
        text.push_back(alphabet[(group >> 12) & 63]);
        if (rest == 2)
            text.push_back(alphabet[(group >> 6) & 63]);
    }
    return text;
}

} // namespace

std::string pkce_challenge(std::string_view verifier)
{
    std::array<unsigned char, SHA256_DIGEST_LENGTH> digest{};
    // Hashes the verifier's text, not the random bytes behind it, because the text is what the
    // server receives and hashes.
    SHA256(reinterpret_cast<const unsigned char*>(verifier.data()), verifier.size(), digest.data());
    return base64_url(digest);
}

Result<Pkce> make_pkce()
{
    std::array<unsigned char, 32> random{};
    if (RAND_bytes(random.data(), random.size()) != 1)
        return fail("The system's random source failed.");
    Pkce pair;
    pair.verifier = base64_url(random);
    // Wipes the raw bytes in a way the compiler does not optimise out, unlike a plain memset
    // before the end of scope.
    OPENSSL_cleanse(random.data(), random.size());
    pair.challenge = pkce_challenge(pair.verifier);
    return pair;
}

} // namespace cv
