#pragma once

#include "base/error.h"

#include <optional>
#include <string>
#include <string_view>

namespace cv {

// One secret in the user's credential store. An error means the store could not be used.
class SecretStore {
public:
    virtual ~SecretStore() = default;
    // Nothing when no secret is stored (or the store keeps it locked).
    virtual Result<std::optional<std::string>> read_secret() = 0;
    // Replaces the stored secret. May wait for the user, as long as the system asks them to
    // create or unlock the store.
    virtual Result<void> write_secret(std::string_view secret) = 0;
    // Removes it; a missing secret is no error.
    virtual Result<void> delete_secret() = 0;
};

} // namespace cv
