#pragma once

#include "base/error.h"
#include "net/live_origin.h"
#include "platform/secret_store.h"
#include "records/records.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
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
    // Saves on a thread of its own, after the saves before it, and so holds nobody up while the
    // system asks the user to create or unlock a keyring. A failed or declined save calls
    // `on_failure` with the reason. A save that a later save or forget has overtaken is not
    // made; one that ends after a forget is removed again.
    void save_session_in_background(const Token& token, std::function<void(std::string)> on_failure) const;
    // Removes the stored session and the file an earlier version kept it in; failures are ignored.
    void forget_session() const;
    // Waits up to `limit` for the background saves to end; false when one still runs.
    bool wait_for_saves(std::chrono::milliseconds limit) const;

private:
    struct Saves;

    std::shared_ptr<SecretStore> secrets_;
    std::filesystem::path legacy_file_;
    std::shared_ptr<Saves> saves_;
};

// The stored secret as the session for `origin` at `now_ms`: a Token of that very origin
// whose expiry lies after now.
std::optional<Token> usable_session(std::string_view secret, std::string_view origin, uint64_t now_ms);

// The Secret Service item of the desktop session.
std::shared_ptr<SecretStore> session_secret_service();

} // namespace cv
