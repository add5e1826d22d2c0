#pragma once

#include "base/error.h"

#include <string>
#include <string_view>

namespace cv {

// The secret pair of one browser sign-in (S256 code exchange): the verifier stays in memory,
// the challenge goes into the browser's start URL.
struct Pkce {
    std::string verifier;
    std::string challenge;
};

// A verifier of 32 random bytes and its challenge, each 43 characters of URL-safe base64.
Result<Pkce> make_pkce();

// The SHA-256 of the verifier's characters in URL-safe base64 without padding.
std::string pkce_challenge(std::string_view verifier);

} // namespace cv
