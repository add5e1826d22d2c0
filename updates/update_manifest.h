#pragma once

#include "base/error.h"

#include <optional>
#include <string>
#include <string_view>

namespace cv {

// The platform key of this build in the manifest's "platforms".
inline constexpr std::string_view update_platform = "linux-x86_64";

// An update as the manifest offers it.
struct UpdateOffer {
    std::string version;
    std::optional<std::string> notes;
    std::optional<std::string> pub_date;
    std::string url;
    // The minisign signature file's text (the manifest carries its base64).
    std::string signature;
    bool operator==(const UpdateOffer&) const = default;
};

// The update manifest:
//   {"version": "0.2.27", "notes": "...", "pub_date": "...",
//    "platforms": {"linux-x86_64": {"url": "https://...", "signature": "<base64 of .minisig>"}}}
// "notes" and "pub_date" may be absent or null. The version must be a semantic version and
// the address an https URL of visible ASCII; errors never quote the manifest's values.
Result<UpdateOffer> read_update_manifest(std::string_view text);

// True for "https://" followed by at least one byte, all visible ASCII, at most 2048 bytes.
bool is_https_address(std::string_view url);

} // namespace cv
