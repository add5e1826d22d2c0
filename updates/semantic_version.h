#pragma once

#include "base/error.h"

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace cv {

// A version as semantic versioning 2.0.0 writes it: MAJOR.MINOR.PATCH, then optionally
// "-" and dot-separated pre-release identifiers, then optionally "+" and build metadata.
struct SemanticVersion {
    uint64_t major = 0;
    uint64_t minor = 0;
    uint64_t patch = 0;
    std::vector<std::string> pre_release;
    std::string build;
};

// The longest version text accepted; a version is used in file names and log lines.
inline constexpr size_t semantic_version_limit = 64;

// Refuses anything else: leading zeros, empty identifiers, numbers beyond 64 bits,
// characters outside [0-9A-Za-z.+-], texts longer than the limit.
Result<SemanticVersion> parse_semantic_version(std::string_view text);

// Precedence: build metadata plays no part; a pre-release comes before its release.
std::strong_ordering compare_versions(const SemanticVersion& a, const SemanticVersion& b);

} // namespace cv
