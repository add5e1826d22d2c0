#include "shell/app_context.h"

#include "base/version.h"

namespace cv {

namespace {

bool is_number(std::string_view text)
{
    if (text.empty() || (text.size() > 1 && text[0] == '0'))
        return false;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

bool is_plain_semantic_version(std::string_view text)
{
    for (int part = 0; part < 2; ++part) {
        auto dot = text.find('.');
        if (dot == std::string_view::npos || !is_number(text.substr(0, dot)))
            return false;
        text.remove_prefix(dot + 1);
    }
    return is_number(text);
}

} // namespace

AppConfig app_config()
{
    return AppConfig{
        .product_name = product_name,
        .version = app_version,
        .identifier = app_identifier,
        .description = "Corvantis for Linux: the game page and its art on this PC, the game on the live server",
    };
}

Result<AppContext> generated_context(EmbeddedAssetTable assets)
{
    auto config = app_config();
    if (!is_plain_semantic_version(config.version))
        return fail("the version " + std::string(config.version) + " is not a semantic version");
    return AppContext{config, assets};
}

} // namespace cv
