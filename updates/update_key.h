#pragma once

#include <string_view>

namespace cv {

// The public key every update must be signed with: the base64 of a minisign public-key file.
// It is a constant of the build; each program links exactly one definition: the release key
// (updates/release_key.cpp), or in the test builds the key pair the build made for its tests.
extern const std::string_view built_in_update_key;

} // namespace cv
