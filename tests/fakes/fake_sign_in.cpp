#include "tests/fakes/fake_sign_in.h"

#include <nlohmann/json.hpp>
#include <openssl/evp.h>
#include <openssl/sha.h>

namespace cv::test {

std::string s256_challenge(const std::string& verifier)
{
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(verifier.data()), verifier.size(), digest);
    unsigned char text[64] = {};
    int length = EVP_EncodeBlock(text, digest, sizeof digest);
    std::string encoded(reinterpret_cast<char*>(text), static_cast<size_t>(length));
    while (!encoded.empty() && encoded.back() == '=')
        encoded.pop_back();
    for (char& c : encoded)
        c = c == '+' ? '-' : c == '/' ? '_' : c;
    return encoded;
}

namespace {

std::string bearer(const httplib::Request& request)
{
    auto value = request.get_header_value("Authorization");
    return value.starts_with("Bearer ") ? value.substr(7) : std::string();
}

} // namespace

void FakeSignIn::add_routes(httplib::Server& server)
{
    server.Get("/auth/desktop/start", [this](const httplib::Request& request, httplib::Response& response) {
        std::string code;
        {
            std::lock_guard lock(mutex_);
            code = "code-" + std::to_string(++codes_);
            challenge_of_code_[code] = request.get_param_value("challenge");
        }
        response.set_redirect("http://127.0.0.1:" + request.get_param_value("port") + "/captured?code=" + code);
    });
    server.Post("/auth/desktop/token", [this](const httplib::Request& request, httplib::Response& response) {
        auto body = nlohmann::json::parse(request.body, nullptr, false);
        std::lock_guard lock(mutex_);
        bool matched = false;
        if (body.is_object() && body["code"].is_string() && body["verifier"].is_string()) {
            auto found = challenge_of_code_.find(body["code"].get<std::string>());
            matched = found != challenge_of_code_.end() && found->second == s256_challenge(body["verifier"].get<std::string>());
            if (found != challenge_of_code_.end())
                challenge_of_code_.erase(found);
        }
        if (!matched) {
            ++bad_;
            response.status = 403;
            return;
        }
        ++good_;
        if (token_status != 200) {
            response.status = token_status;
            return;
        }
        std::string token = "session-" + std::to_string(++tokens_);
        live_tokens_.insert(token);
        auto reply = token_body.empty() ? nlohmann::json{{"token", token}, {"expiresAt", expires_at}, {"name", name}}.dump() : token_body;
        response.set_content(reply, "application/json");
    });
    server.Post("/auth/desktop/ws-ticket", [this](const httplib::Request& request, httplib::Response& response) {
        std::lock_guard lock(mutex_);
        if (!live_tokens_.contains(bearer(request))) {
            response.status = 401;
            return;
        }
        response.set_content(nlohmann::json{{"ticket", "wst-" + std::to_string(++tickets_)}}.dump(), "application/json");
    });
    server.Post("/auth/desktop/revoke", [this](const httplib::Request& request, httplib::Response&) {
        std::lock_guard lock(mutex_);
        auto token = bearer(request);
        ++revocations_;
        live_tokens_.erase(token);
        revoked_.insert(token);
    });
}

int FakeSignIn::good_exchanges()
{
    std::lock_guard lock(mutex_);
    return good_;
}

int FakeSignIn::bad_exchanges()
{
    std::lock_guard lock(mutex_);
    return bad_;
}

std::string FakeSignIn::last_token()
{
    std::lock_guard lock(mutex_);
    return tokens_ == 0 ? std::string() : "session-" + std::to_string(tokens_);
}

bool FakeSignIn::revoked(const std::string& token)
{
    std::lock_guard lock(mutex_);
    return revoked_.contains(token);
}

int FakeSignIn::revocations()
{
    std::lock_guard lock(mutex_);
    return revocations_;
}

void FakeSignIn::expire(const std::string& token)
{
    std::lock_guard lock(mutex_);
    live_tokens_.erase(token);
}

} // namespace cv::test
