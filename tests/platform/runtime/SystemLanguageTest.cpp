/*
 * Checks how a locale name is turned into a language, and where the device's current language
 * comes from. A table of names goes through the parser directly, while a separate test sets LC_ALL
 * and an override to see which one wins. That test changes state of the whole process, so it
 * clears the override and restores the variable before it ends. The last test pins enum numbers
 * and a name.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/runtime/SystemLanguage.h"

namespace {

using Engine::DeviceLanguage;
using Engine::SystemLanguage;

struct LocaleCase {
    const char* locale;
    SystemLanguage expected;
};

class DeviceLanguageTest : public ::testing::TestWithParam<LocaleCase> {};

TEST_P(DeviceLanguageTest, ReadsTheLanguageOfAPosixLocaleName) {
    EXPECT_EQ(DeviceLanguage::FromLocaleName(GetParam().locale), GetParam().expected) << GetParam().locale;
}

// Case, encoding and modifier do not matter: DE is German, and pt_BR@euro is Portuguese. Chinese
// needs more than its language code: CN gives Simplified, while TW or the script Hant, here after
// a hyphen, gives Traditional. C and POSIX name no language, and an unlisted code such as xx is
// Unknown too.
INSTANTIATE_TEST_SUITE_P(Locales, DeviceLanguageTest,
                         ::testing::Values(LocaleCase{"fr_FR.UTF-8", SystemLanguage::French},
                                           LocaleCase{"DE", SystemLanguage::German},
                                           LocaleCase{"en_US", SystemLanguage::English},
                                           LocaleCase{"pt_BR@euro", SystemLanguage::Portuguese},
                                           LocaleCase{"zh_CN.UTF-8", SystemLanguage::ChineseSimplified},
                                           LocaleCase{"zh_TW.UTF-8", SystemLanguage::ChineseTraditional},
                                           LocaleCase{"zh-Hant", SystemLanguage::ChineseTraditional},
                                           LocaleCase{"vi_VN", SystemLanguage::Vietnamese},
                                           LocaleCase{"C", SystemLanguage::Unknown},
                                           LocaleCase{"POSIX", SystemLanguage::Unknown},
                                           LocaleCase{"", SystemLanguage::Unknown},
                                           LocaleCase{"xx_YY", SystemLanguage::Unknown}));

TEST(DeviceLanguageOverrideTest, TheOverrideWinsOverTheEnvironmentUntilCleared) {
    const char* old = std::getenv("LC_ALL");
    // Copied before setenv, which may invalidate the text that getenv returned. Afterwards the old
    // pointer serves only to tell whether the variable was set at all.
    const std::string saved = old ? old : "";
    ::setenv("LC_ALL", "de_DE.UTF-8", 1);

    DeviceLanguage::SetForTests(SystemLanguage::Japanese);
    EXPECT_EQ(DeviceLanguage::Current(), SystemLanguage::Japanese);
    // Clearing the override exposes the environment again, so the German locale set above shows
    // through.
    DeviceLanguage::SetForTests(std::nullopt);
    EXPECT_EQ(DeviceLanguage::Current(), SystemLanguage::German);

    if (old) {
        ::setenv("LC_ALL", saved.c_str(), 1);
    } else {
        ::unsetenv("LC_ALL");
    }
}

// Fixed numbers guard against reordering or inserting enumerators, which would change the meaning
// of values already stored.
TEST(SystemLanguageTest, KeepsTheStoredNumbersAndNames) {
    EXPECT_EQ(static_cast<int>(SystemLanguage::English), 10);
    EXPECT_EQ(static_cast<int>(SystemLanguage::French), 14);
    EXPECT_EQ(static_cast<int>(SystemLanguage::ChineseTraditional), 41);
    EXPECT_EQ(Engine::Enums::Text(SystemLanguage::ChineseSimplified), "ChineseSimplified");
}

}  // namespace
