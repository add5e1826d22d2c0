#pragma once

#include "base/error.h"
#include "shell/embedded_assets.h"

#include <string_view>

namespace cv {

// The program's fixed configuration.
struct AppConfig {
    std::string_view product_name;
    std::string_view version;
    std::string_view identifier;
    std::string_view description;
};

struct AppContext {
    AppConfig config;
    EmbeddedAssetTable assets;
};

AppConfig app_config();
// The context the program is built from; fails only when the version is not a semantic version.
Result<AppContext> generated_context(EmbeddedAssetTable assets);

} // namespace cv
