/*
 * Checks the game's real translation tables instead of invented ones, so a failure here usually
 * means that content and code have drifted apart. The key list, the English table and the
 * placeholders inside the texts are compared with each other, then the second language is compared
 * with English. Each test sets the device language before it first asks for the Localizer, because
 * that decides the language it starts in.
 */
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

#include "foundation/localization/Keys.h"
#include "foundation/localization/Localizer.h"
#include "foundation/localization/T.h"
#include "platform/assets/Resources.h"
#include "tests/support/EngineFixture.h"

namespace {

using Engine::SystemLanguage;

// The shipped tables, read from the source tree's resources folder.
class LocalizationContentTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The macro is joined to the path as adjacent string literals, so the build has to define
        // it as a quoted string.
        Engine::Resources::SetRoot(IDLE_SOURCE_DIR "/content/resources");
        Engine::DeviceLanguage::SetForTests(SystemLanguage::English);
    }
    void TearDown() override {
        // Clears the device language override, which would otherwise stay in force for tests that
        // run later in the same process.
        Engine::DeviceLanguage::SetForTests(std::nullopt);
        EngineFixture::TearDown();
    }

    // Collects only the argument numbers. "{0} of {1:0.0} and {0}" gives {"0", "1"}: a format
    // suffix is skipped and repeats collapse, so translations may reorder or reuse arguments and
    // still compare equal.
    static std::set<std::string> Placeholders(const std::string& text) {
        static const std::regex item(R"(\{(\d+)[^}]*\})");
        std::set<std::string> found;
        for (std::sregex_iterator it(text.begin(), text.end(), item), end; it != end; ++it) found.insert((*it)[1]);
        return found;
    }

    // Checks the table while collecting: the part before the first slash must equal the category
    // name, and no key may occur twice. A key without a slash is compared whole. Failures are
    // recorded without stopping, so one run lists all bad entries.
    static std::set<std::string> KeysOf(const LocaleResource& resource) {
        std::set<std::string> keys;
        for (const auto& category : resource.Categories()) {
            for (const auto& entry : category.Translations()) {
                EXPECT_EQ(entry.key.substr(0, entry.key.find('/')), category.name) << entry.key;
                EXPECT_TRUE(keys.insert(entry.key).second) << "repeated key " << entry.key;
            }
        }
        return keys;
    }
};

TEST_F(LocalizationContentTest, EveryKeyHasAnEnglishTextWithThePlaceholdersItsCallersFill) {
    Localizer* localizer = Localizer::Instance();
    ASSERT_NE(localizer, nullptr);
    ASSERT_NE(localizer->Default(), nullptr);
    Keys* keys = Keys::Instance();
    ASSERT_NE(keys, nullptr);

    const std::set<std::string> listed(keys->All().begin(), keys->All().end());
    EXPECT_EQ(listed.size(), keys->All().size()) << "the key list repeats a key";
    // Set equality works both ways: it catches a listed key without an English entry and an
    // English entry missing from the list.
    EXPECT_EQ(KeysOf(*localizer->Default()), listed);

    for (const std::string& key : keys->All()) {
        const LocaleEntry* entry = localizer->Default()->Get(key);
        ASSERT_NE(entry, nullptr) << key;
        ASSERT_TRUE(entry->data.has_value()) << key;
        // Asset entries must name an asset, and their text is not checked because it may be empty.
        if (entry->data->kind == BindingData::Kind::Asset) {
            EXPECT_FALSE(entry->data->asset.empty()) << key;
            continue;
        }
        EXPECT_FALSE(entry->data->text.empty()) << key;
        const std::string name = key.substr(key.find('/') + 1);
        // The key itself documents the arguments: "Main/ +{0}% income" requires {0} in its text.
        // Keys without placeholders, such as "Common/Level" in the test tables, say nothing about
        // them, so their texts are not compared.
        if (!Placeholders(name).empty()) {
            EXPECT_EQ(Placeholders(entry->data->text), Placeholders(name)) << key;
        }
    }
}

TEST_F(LocalizationContentTest, KeysNamedByCodeResolveThroughTheConstants) {
    // A constant's name cannot be turned back into its key, since slashes, spaces, dots and other
    // signs all become underscores. These four pin the exact values.
    EXPECT_EQ(Keys::Main_Whoops, "Main/Whoops");
    EXPECT_EQ(Keys::Styles_Scale0_8, "Styles/Scale0.8");
    EXPECT_EQ(Keys::Main__0_income, "Main/ +{0}% income");
    EXPECT_EQ(Keys::Living_Room_TV_Set, "Living Room/TV Set");
    for (std::string_view key : {Keys::Main_Whoops, Keys::Main_There_is_no_ads_available_right_now, Keys::Common_OK,
                                 Keys::Time_X_Days, Keys::Time_X_Day, Keys::Common_X_hours, Keys::Shop_X_of_production,
                                 Keys::Spin_Next_Spin_0, Keys::Spin_Remaining_01, Keys::Main_Level_up_0_in_1_tab}) {
        EXPECT_TRUE(T::_(key).has_value()) << key;
        EXPECT_TRUE(Keys::Instance()->Contains(key)) << key;
    }
    // The typed lookup returns a float here, not the string "0.8".
    EXPECT_EQ(T::D(Keys::Styles_Scale0_8), Engine::Any(0.8f));
}

TEST_F(LocalizationContentTest, SecondLanguageTranslatesSomeKeysAndFallsBackForTheRest) {
    Engine::DeviceLanguage::SetForTests(SystemLanguage::French);
    Localizer* localizer = Localizer::Instance();
    ASSERT_NE(localizer, nullptr);
    EXPECT_EQ(localizer->Language(), SystemLanguage::French);

    const std::set<std::string> english = KeysOf(*localizer->Default());
    // The check runs from French to English only: French may omit keys, but a key unknown to
    // English would have no default text.
    for (const std::string& key : KeysOf(*localizer->Current())) {
        EXPECT_TRUE(english.count(key)) << "French key unknown in English: " << key;
        EXPECT_EQ(Placeholders(*T::_(key)), Placeholders(*T::_D(key))) << key;
    }
    // One key that French translates and one that it leaves out; for the latter both lookups give
    // the same English text.
    EXPECT_NE(T::_(Keys::Main_Whoops), T::_D(Keys::Main_Whoops));
    EXPECT_EQ(T::_(Keys::Career_CEO), T::_D(Keys::Career_CEO));
}

}  // namespace
