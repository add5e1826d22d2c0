#pragma once

#include "platform/secret_store.h"

#include <mutex>

namespace cv::test {

// A credential store in memory; `broken` makes every call fail as an unreachable store does.
class FakeSecretStore final : public SecretStore {
public:
    bool broken = false;

    Result<std::optional<std::string>> read_secret() override
    {
        std::lock_guard lock(mutex_);
        if (broken)
            return fail("store unreachable");
        return secret_;
    }
    Result<void> write_secret(std::string_view secret) override
    {
        std::lock_guard lock(mutex_);
        if (broken)
            return fail("store unreachable");
        secret_ = std::string(secret);
        return {};
    }
    Result<void> delete_secret() override
    {
        std::lock_guard lock(mutex_);
        if (broken)
            return fail("store unreachable");
        secret_.reset();
        return {};
    }

    std::optional<std::string> secret()
    {
        std::lock_guard lock(mutex_);
        return secret_;
    }
    void put(std::string secret)
    {
        std::lock_guard lock(mutex_);
        secret_ = std::move(secret);
    }

private:
    std::mutex mutex_;
    std::optional<std::string> secret_;
};

} // namespace cv::test
