#include "updates/update_key.h"

namespace cv {

// minisign public key 304D3DE1EB50ECD6; releases are signed with its secret half, which is
// kept outside the repository.
const std::string_view built_in_update_key
    = "dW50cnVzdGVkIGNvbW1lbnQ6IG1pbmlzaWduIHB1YmxpYyBrZXkgMzA0RDNERTFFQjUwRUNENgpSV1RXN0ZEcjRUMU5NSHIyZjdiWWtIYTUrclUwZkx5ZElrN3Ird3NFRkpLWW1MaWNlZE53VWVYMwo=";

} // namespace cv
