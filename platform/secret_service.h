#pragma once

#include "platform/secret_store.h"

#include <memory>
#include <string>

namespace cv {

// The secret of the Secret Service item with the attributes "service" and "account", in the
// default collection. Reading and deleting give up after a few seconds, which counts as a
// failure; writing waits as long as the system's keyring prompt is open.
std::shared_ptr<SecretStore> secret_service_item(std::string service, std::string account, std::string label);

} // namespace cv
