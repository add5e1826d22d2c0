#pragma once

#include "base/error.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace cv {

// A minisign public key: the key id and the Ed25519 key.
struct MinisignKey {
    std::array<uint8_t, 8> id{};
    std::array<uint8_t, 32> key{};
};

// A minisign signature file (".minisig"):
//   untrusted comment: <text>
//   base64 of 74 bytes: "ED" (signs the BLAKE2b-512 of the file) or "Ed" (signs the file
//     itself), the key id, the 64-byte signature
//   trusted comment: <text>
//   base64 of the 64-byte global signature over the signature bytes and the trusted comment
struct MinisignSignature {
    bool prehashed = true;
    std::array<uint8_t, 8> key_id{};
    std::array<uint8_t, 64> signature{};
    std::string trusted_comment;
    std::array<uint8_t, 64> global_signature{};
};

// The key from the base64 of a minisign public-key file (its comment line and key line).
Result<MinisignKey> read_minisign_key(std::string_view key_file_base64);
Result<MinisignSignature> read_minisign_signature(std::string_view signature_file);

// The version the trusted comment states with a field "version:<v>" (fields are separated
// by tabs or blanks); an error when it states none or more than one.
Result<std::string> signed_version(std::string_view trusted_comment);

// Checks the file and the trusted comment against the key, then that the signature was made
// for `version`. The error says which check failed; it quotes a signed version only when it
// is a semantic version.
Result<void> verify_minisign(std::string_view file, const MinisignSignature& signature, const MinisignKey& key, std::string_view version);

} // namespace cv
