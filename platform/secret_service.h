#pragma once

#include "platform/secret_store.h"

#include <memory>
#include <string>

namespace cv {

// The secret of the Secret Service item with the attributes "service" and "account", in the
// default collection. Every call gives up after a few seconds, which counts as a failure.
std::shared_ptr<SecretStore> secret_service_item(std::string service, std::string account, std::string label);

} // namespace cv
