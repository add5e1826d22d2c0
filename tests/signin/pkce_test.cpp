/*
 * Checks make_pkce() and pkce_challenge() against the standard's worked example and the S256
 * function of the test fakes.
 */
#include "signin/pkce.h"

#include "tests/fakes/fake_sign_in.h"

#include <gtest/gtest.h>

namespace cv {
namespace {

constexpr std::string_view url_safe = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

TEST(Pkce, ChallengeOfTheWorkedExampleOfTheCodeExchangeStandard)
{
    EXPECT_EQ(pkce_challenge("dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk"), "E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM");
}

TEST(Pkce, PairsAreFortyThreeUrlSafeCharactersFreshEachTime)
{
    auto first = make_pkce();
    auto second = make_pkce();
    ASSERT_TRUE(first && second);
    for (const auto* pair : {&*first, &*second}) {
        // An S256 challenge is a 32-byte hash in unpadded base64url: 256 bits at 6 a character
        // need 43 characters. The verifier has the same length, the shortest the standard allows.
        EXPECT_EQ(pair->verifier.size(), 43u);
        EXPECT_EQ(pair->challenge.size(), 43u);
        EXPECT_EQ(pair->verifier.find_first_not_of(url_safe), std::string::npos) << pair->verifier;
        EXPECT_EQ(pair->challenge.find_first_not_of(url_safe), std::string::npos) << pair->challenge;
        EXPECT_EQ(pair->challenge, test::s256_challenge(pair->verifier));
    }
    EXPECT_NE(first->verifier, second->verifier);
}

} // namespace
} // namespace cv
