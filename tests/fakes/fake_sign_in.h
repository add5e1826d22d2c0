#pragma once

#include "tests/fakes/fake_live_server.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>

namespace cv::test {

// The live server's side of the desktop sign-in, for a FakeLiveServer: the start page sends
// the browser back to the loopback port with a fresh code, the token exchange checks the
// verifier against the challenge of that code (its own SHA-256, not the shell's), tickets are
// given for live tokens and revocation ends a token.
class FakeSignIn {
public:
    // What the token exchange answers once the verifier matched; a status other than 200
    // answers that status with an empty body.
    uint16_t token_status = 200;
    std::string name = "Tester";
    uint64_t expires_at = 4102444800000;
    // Replaces the reply body when not empty.
    std::string token_body;

    void add_routes(httplib::Server& server);

    // Exchanges whose verifier matched the challenge, and those that did not.
    int good_exchanges();
    int bad_exchanges();
    // Tokens given out, in order ("session-1", ...).
    std::string last_token();
    bool revoked(const std::string& token);
    // Revocation requests, counted before they are answered.
    int revocations();
    // Makes a token unknown, as if the server had ended the session.
    void expire(const std::string& token);

private:
    std::mutex mutex_;
    int codes_ = 0;
    int tokens_ = 0;
    int tickets_ = 0;
    int good_ = 0;
    int bad_ = 0;
    int revocations_ = 0;
    std::map<std::string, std::string> challenge_of_code_;
    std::set<std::string> live_tokens_;
    std::set<std::string> revoked_;
};

// The challenge of a verifier: its SHA-256 in URL-safe base64 without padding.
std::string s256_challenge(const std::string& verifier);

} // namespace cv::test
