/*
 * Keeps the session in a secret store and puts background saves and forgets in order. Saves run on
 * their own threads, which share a counter block with the store, so they can finish after the
 * store is gone. Each change takes a number, and a save compares its own with the latest before
 * and after writing.
 */
#include "signin/session_store.h"

#include "base/clock.h"
#include "base/named_thread.h"
#include "platform/secret_service.h"

#include <condition_variable>
#include <mutex>

namespace cv {

// The order of the store's changes: each save and forget takes the next number; a save runs
// only while its number is the latest, one at a time.
struct SessionStore::Saves {
    // Held during a whole write to the secret store. `lock` guards the fields below and is held
    // only briefly; where both are needed, this one is taken first.
    std::mutex one_at_a_time;
    std::mutex lock;
    std::condition_variable ended;
    uint64_t latest = 0;
    bool latest_is_forget = false;
    int running = 0;
};

SessionStore::SessionStore(std::shared_ptr<SecretStore> secrets, const std::filesystem::path& data_dir)
    : secrets_(std::move(secrets))
    , saves_(std::make_shared<Saves>())
{
    // With no data directory the path stays empty, so forgetting cannot remove a "session.json"
    // from the working directory.
    if (!data_dir.empty())
        legacy_file_ = data_dir / "session.json";
}

std::optional<Token> usable_session(std::string_view secret, std::string_view origin, uint64_t now_ms)
{
    auto token = read_token(secret);
    // A token expiring at 1000 is usable at 999 but not at 1000.
    if (!token || token->server != origin || now_ms >= token->expires_at)
        return std::nullopt;
    return std::move(*token);
}

std::optional<Token> SessionStore::load_session(const LiveServerOrigin& origin) const
{
    if (!secrets_)
        return std::nullopt;
    auto secret = secrets_->read_secret();
    // A failed read and an empty store look the same to the caller.
    if (!secret || !*secret)
        return std::nullopt;
    return usable_session(**secret, origin, now_ms());
}

Result<void> SessionStore::save_session(const Token& token) const
{
    // Writes on the caller's thread and takes no number, so it stands outside the order of the
    // background saves.
    if (!secrets_)
        return fail("no credential store");
    return secrets_->write_secret(write_token(token));
}

void SessionStore::save_session_in_background(const Token& token, std::function<void(std::string)> on_failure) const
{
    if (!secrets_ || !saves_) {
        on_failure("no credential store");
        return;
    }
    uint64_t number = 0;
    {
        std::lock_guard lock(saves_->lock);
        number = ++saves_->latest;
        saves_->latest_is_forget = false;
        // Counted before the thread starts, so a wait that begins right after this call already
        // includes the save.
        ++saves_->running;
    }
    // The token is turned into text here and the shared parts are held by value, so the thread
    // uses neither the caller's token nor the store object.
    auto save = [secrets = secrets_, saves = saves_, secret = write_token(token), number, on_failure] {
        {
            std::lock_guard one(saves->one_at_a_time);
            auto is_latest = [&] {
                std::lock_guard lock(saves->lock);
                return saves->latest == number;
            };
            if (is_latest()) {
                if (auto saved = secrets->write_secret(secret); !saved)
                    on_failure(saved.error().message);
                bool forgotten = false;
                {
                    std::lock_guard lock(saves->lock);
                    // Say save 1 is writing when a forget takes number 2: its deletion may come
                    // before the write lands, so the save deletes again. If save 3 has followed,
                    // nothing is deleted, as save 3 will write over it.
                    forgotten = saves->latest != number && saves->latest_is_forget;
                }
                if (forgotten)
                    (void)secrets->delete_secret();
            }
        }
        std::lock_guard lock(saves->lock);
        --saves->running;
        saves->ended.notify_all();
    };
    if (auto started = start_named_thread("session-save", save); !started) {
        {
            std::lock_guard lock(saves_->lock);
            --saves_->running;
        }
        on_failure(started.error().message);
    }
}

bool SessionStore::wait_for_saves(std::chrono::milliseconds limit) const
{
    if (!saves_)
        return true;
    std::unique_lock lock(saves_->lock);
    return saves_->ended.wait_for(lock, limit, [&] { return saves_->running == 0; });
}

void SessionStore::forget_session() const
{
    if (saves_) {
        std::lock_guard lock(saves_->lock);
        // Must come before the deletion. Otherwise a save could write after the deletion, still
        // find itself the latest and leave the session stored.
        ++saves_->latest;
        saves_->latest_is_forget = true;
    }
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
