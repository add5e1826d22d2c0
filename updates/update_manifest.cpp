#include "updates/update_manifest.h"

#include "updates/base64.h"
#include "updates/semantic_version.h"

#include <nlohmann/json.hpp>

namespace cv {

namespace {

using Json = nlohmann::json;

Result<std::optional<std::string>> optional_text(const Json& object, const char* key)
{
    auto found = object.find(key);
    if (found == object.end() || found->is_null())
        return std::optional<std::string>();
    if (!found->is_string())
        return fail(std::string("the update manifest's ") + key + " is not a text");
    return std::optional<std::string>(found->get<std::string>());
}

Result<std::string> required_text(const Json& object, const char* key, std::string_view where)
{
    auto found = object.find(key);
    if (found == object.end() || !found->is_string())
        return fail("the update manifest has no " + std::string(where) + key + " text");
    return found->get<std::string>();
}

} // namespace

bool is_https_address(std::string_view url)
{
    constexpr std::string_view scheme = "https://";
    if (!url.starts_with(scheme) || url.size() == scheme.size() || url.size() > 2048)
        return false;
    for (unsigned char c : url) {
        if (c <= 32 || c >= 127)
            return false;
    }
    return true;
}

Result<UpdateOffer> read_update_manifest(std::string_view text)
{
    Json manifest = Json::parse(text, nullptr, false);
    if (manifest.is_discarded() || !manifest.is_object())
        return fail("the update manifest is not a JSON object");
    UpdateOffer offer;
    offer.version = CV_TRY(required_text(manifest, "version", ""));
    if (!parse_semantic_version(offer.version))
        return fail("the update manifest's version is not a semantic version");
    offer.notes = CV_TRY(optional_text(manifest, "notes"));
    offer.pub_date = CV_TRY(optional_text(manifest, "pub_date"));

    auto platforms = manifest.find("platforms");
    if (platforms == manifest.end() || !platforms->is_object())
        return fail("the update manifest has no platforms");
    auto platform = platforms->find(update_platform);
    if (platform == platforms->end() || !platform->is_object())
        return fail("the update manifest offers nothing for " + std::string(update_platform));
    offer.url = CV_TRY(required_text(*platform, "url", "download "));
    if (!is_https_address(offer.url))
        return fail("the update manifest's download address is not an https URL");
    auto signature = decode_base64(CV_TRY(required_text(*platform, "signature", "download ")));
    if (!signature)
        return fail("the update manifest's signature is not base64");
    offer.signature = std::move(*signature);
    return offer;
}

} // namespace cv
