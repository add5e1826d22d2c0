/*
 * Pins how the environment steers updates: whether they run, whether they install at once, and
 * which address and extra certificate the check uses. The functions under test take the values, or
 * a lookup function, as arguments, so the tests never change the real environment of the process.
 */
#include "tests/fakes/temp_folder.h"
#include "tests/fakes/text_files.h"
#include "updates/update_environment.h"

#include <gtest/gtest.h>
#include <map>

using namespace cv;
using namespace cv::test;

TEST(UpdateEnvironment, DecidesWhetherUpdatesRun)
{
    struct Case {
        std::optional<std::string_view> variable;
        bool uninstall_beside;
        bool enabled;
    };
    // "0" switches updates off even with an uninstaller beside the program, and "1" switches them
    // on without one. Other values, such as "", " 1" and "00", count as unset and leave the
    // decision to uninstall_beside.
    const Case cases[] = {
        {"0", true, false},
        {"1", false, true},
        {"1", true, true},
        {std::nullopt, true, true},
        {std::nullopt, false, false},
        {"yes", true, true},
        {"yes", false, false},
        {"", true, true},
        {" 1", false, false},
        {"00", true, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(updates_enabled_by(c.variable, c.uninstall_beside), c.enabled)
            << (c.variable ? std::string(*c.variable) : "unset") << " uninstall " << c.uninstall_beside;
}

TEST(UpdateEnvironment, InstallsAtOnceOnlyForExactlyOne)
{
    EXPECT_TRUE(auto_install_by("1"));
    // The match is exact: a blank on either side or a second digit is enough to refuse.
    for (auto value : {"0", "", "true", " 1", "1 ", "11"})
        EXPECT_FALSE(auto_install_by(value)) << value;
    EXPECT_FALSE(auto_install_by(std::nullopt));
}

TEST(UpdateEnvironment, SettlesTheCheckFromTheEnvironment)
{
    TempFolder folder;
    // A lone header line is enough for the certificate row, which expects the file to be taken
    // without a complete certificate in it.
    write_text(folder.path() / "ca.pem", "-----BEGIN CERTIFICATE-----\n");
    auto missing = (folder.path() / "missing.pem").string();
    struct Case {
        const char* name;
        std::map<std::string, std::string> variables;
        // Holds the expected endpoint when the settings succeed and the expected error message
        // when they fail; the name of the variable at fault opens the message.
        std::string endpoint_or_error;
        bool has_ca = false;
    };
    const Case cases[] = {
        {"nothing set", {}, "https://play.corvantis.net/downloads/latest.json"},
        {"another address", {{"CV_DESKTOP_UPDATE_URL", "https://127.0.0.1:8443/downloads/latest.json"}},
            "https://127.0.0.1:8443/downloads/latest.json"},
        {"an http address parses (the updater refuses it)", {{"CV_DESKTOP_UPDATE_URL", "http://127.0.0.1/latest.json"}},
            "http://127.0.0.1/latest.json"},
        {"a relative address", {{"CV_DESKTOP_UPDATE_URL", "downloads/latest.json"}}, "CV_DESKTOP_UPDATE_URL: Bad scheme"},
        {"an empty address", {{"CV_DESKTOP_UPDATE_URL", ""}}, "CV_DESKTOP_UPDATE_URL: Bad scheme"},
        {"a certificate file", {{"CV_DESKTOP_UPDATE_CA", (folder.path() / "ca.pem").string()}}, "https://play.corvantis.net/downloads/latest.json", true},
        {"a missing certificate file", {{"CV_DESKTOP_UPDATE_CA", missing}}, "CV_DESKTOP_UPDATE_CA " + missing + ": No such file or directory"},
        {"a folder as certificate", {{"CV_DESKTOP_UPDATE_CA", folder.path().string()}},
            "CV_DESKTOP_UPDATE_CA " + folder.path().string() + ": Is a directory"},
    };
    for (const auto& c : cases) {
        // Stands in for the environment. An absent name gives nullopt and selects the default
        // address, while a variable set to "" gives an empty text, which is refused as an address.
        auto settings = updater_settings([&](const char* name) -> std::optional<std::string> {
            auto found = c.variables.find(name);
            return found == c.variables.end() ? std::nullopt : std::optional<std::string>(found->second);
        });
        EXPECT_EQ(settings ? settings->endpoint : settings.error().message, c.endpoint_or_error) << c.name;
        // has_ca is compared just for rows that succeed, as a failed result holds no settings to
        // look into.
        if (settings)
            EXPECT_EQ(settings->extra_ca_pem.has_value(), c.has_ca) << c.name;
    }
}
