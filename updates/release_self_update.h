#pragma once

#include "updates/self_update.h"

#include <memory>
#include <string_view>

namespace cv {

// The self-update facility of the program: the manifest from the update server over https,
// versions compared as semantic versions, minisign signatures checked against `public_key`
// (the base64 of a minisign public-key file) and required to state the manifest's version,
// and the installer started from the temporary folder for the program's folder.
std::unique_ptr<SelfUpdate> release_self_update(std::string_view public_key, ProgramFolders folders);

// The check's answer for a manifest reply: 404 means nothing is published yet.
Result<CheckAnswer> answer_for_manifest(const UpdateReply& reply, std::string_view current);

// The signature check of an installer against a key and the offer's version.
Result<void> verify_installer(std::string_view installer, const UpdateOffer& offer, std::string_view public_key);

} // namespace cv
