#pragma once

#include "base/error.h"
#include "net/live_origin.h"
#include "platform/secret_store.h"
#include "records/records.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

namespace cv {

// The signed-in session kept across runs: the Token, as compact JSON, is the secret of one
// credential-store item and nothing of it is written anywhere else.
class SessionStore {
public:
    // Without a secret store nothing is kept: loading gives nothing and saving fails.
    SessionStore() = default;
    SessionStore(std::shared_ptr<SecretStore> secrets, const std::filesystem::path& data_dir);

    // The stored session, when it was issued for this origin and has not expired. Silent.
    std::optional<Token> load_session(const LiveServerOrigin& origin) const;
    Result<void> save_session(const Token& token) const;
    // Removes the stored session and the file an earlier version kept it in; failures are ignored.
    void forget_session() const;

private:
    std::shared_ptr<SecretStore> secrets_;
    std::filesystem::path legacy_file_;
};

// The stored secret as the session for `origin` at `now_ms`: a Token of that very origin
// whose expiry lies after now.
std::optional<Token> usable_session(std::string_view secret, std::string_view origin, uint64_t now_ms);

// The Secret Service item of the desktop session.
std::shared_ptr<SecretStore> session_secret_service();

} // namespace cv
