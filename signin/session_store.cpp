#include "signin/session_store.h"

#include "base/clock.h"
#include "platform/secret_service.h"

namespace cv {

SessionStore::SessionStore(std::shared_ptr<SecretStore> secrets, const std::filesystem::path& data_dir)
    : secrets_(std::move(secrets))
{
    if (!data_dir.empty())
        legacy_file_ = data_dir / "session.json";
}

std::optional<Token> usable_session(std::string_view secret, std::string_view origin, uint64_t now_ms)
{
    auto token = read_token(secret);
    if (!token || token->server != origin || now_ms >= token->expires_at)
        return std::nullopt;
    return std::move(*token);
}

std::optional<Token> SessionStore::load_session(const LiveServerOrigin& origin) const
{
    if (!secrets_)
        return std::nullopt;
    auto secret = secrets_->read_secret();
    if (!secret || !*secret)
        return std::nullopt;
    return usable_session(**secret, origin, now_ms());
}

Result<void> SessionStore::save_session(const Token& token) const
{
    if (!secrets_)
        return fail("no credential store");
    return secrets_->write_secret(write_token(token));
}

void SessionStore::forget_session() const
{
    if (secrets_)
        (void)secrets_->delete_secret();
    if (!legacy_file_.empty()) {
        std::error_code ignored;
        std::filesystem::remove(legacy_file_, ignored);
    }
}

std::shared_ptr<SecretStore> session_secret_service()
{
    return secret_service_item("Corvantis", "desktop-session", "Corvantis desktop session");
}

} // namespace cv
