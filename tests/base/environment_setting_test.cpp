#include "base/environment.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace cv;

TEST(EnvironmentSetting, IsTheValueOfASetVariableThatIsValidUtf8)
{
    struct Case {
        std::optional<std::string> value;
        std::optional<std::string> setting;
    };
    std::vector<Case> cases{
        {std::nullopt, std::nullopt},
        {"", ""},
        {" 0 ", " 0 "},
        {"caf\xc3\xa9", "caf\xc3\xa9"},
        {"caf\xe9", std::nullopt},
        {"\xed\xa0\x80", std::nullopt},
    };
    for (const auto& c : cases) {
        if (c.value)
            ::setenv("CV_TEST_SETTING", c.value->c_str(), 1);
        else
            ::unsetenv("CV_TEST_SETTING");
        EXPECT_EQ(environment_setting("CV_TEST_SETTING"), c.setting) << c.value.value_or("(unset)");
    }
    ::unsetenv("CV_TEST_SETTING");
}
