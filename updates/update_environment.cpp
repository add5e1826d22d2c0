#include "updates/update_environment.h"

#include "base/environment.h"
#include "base/whole_file.h"
#include "net/live_origin.h"

#include <curl/curl.h>
#include <memory>

namespace cv {

namespace {

Result<std::string> absolute_url(const std::string& text)
{
    std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> url(curl_url(), &curl_url_cleanup);
    if (!url)
        return fail("out of memory");
    if (auto code = curl_url_set(url.get(), CURLUPART_URL, text.c_str(), CURLU_NON_SUPPORT_SCHEME); code != CURLUE_OK)
        return fail(curl_url_strerror(code));
    char* normalised = nullptr;
    if (auto code = curl_url_get(url.get(), CURLUPART_URL, &normalised, 0); code != CURLUE_OK)
        return fail(curl_url_strerror(code));
    std::string result = normalised;
    curl_free(normalised);
    return result;
}

} // namespace

bool updates_enabled_by(std::optional<std::string_view> variable, bool uninstall_file_beside)
{
    if (variable == "0")
        return false;
    if (variable == "1")
        return true;
    return uninstall_file_beside;
}

bool updates_enabled(const std::optional<std::filesystem::path>& program_folder)
{
    bool beside = false;
    if (program_folder) {
        std::error_code error;
        beside = std::filesystem::is_regular_file(*program_folder / "uninstall", error);
    }
    return updates_enabled_by(environment_setting("CV_DESKTOP_UPDATES"), beside);
}

bool auto_install_by(std::optional<std::string_view> variable)
{
    return variable == "1";
}

std::string builtin_update_endpoint()
{
    std::string_view host = builtin_server_origin.substr(builtin_server_origin.find("://") + 3);
    return "https://" + std::string(host) + "/downloads/latest.json";
}

Result<UpdaterSettings> updater_settings(const EnvironmentLookup& environment)
{
    UpdaterSettings settings{builtin_update_endpoint(), std::nullopt, {}};
    if (auto replaced = environment("CV_DESKTOP_UPDATE_URL")) {
        auto url = absolute_url(*replaced);
        if (!url)
            return fail("CV_DESKTOP_UPDATE_URL: " + url.error().message);
        settings.endpoint = std::move(*url);
    }
    if (auto path = environment("CV_DESKTOP_UPDATE_CA")) {
        auto pem = read_whole_file(*path);
        if (!pem)
            return fail("CV_DESKTOP_UPDATE_CA " + *path + ": " + pem.error().message);
        settings.extra_ca_pem = std::move(*pem);
        settings.extra_ca_path = *path;
    }
    return settings;
}

} // namespace cv
