/*
 * Pins down how the Localizer picks its starting language, switches, looks up texts and turns
 * stored strings into typed values. Tests write their tables and set the device language first,
 * because the first Instance() or T call loads the tables and fixes the starting language. Lookups
 * go to the current language and then to English, while the default lookups use English alone. The
 * parameterised suites cover the choice of language and the parsing of each kind, and the last
 * test covers copying of entries without any tables.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "foundation/localization/Localizer.h"
#include "foundation/localization/T.h"
#include "platform/assets/Resources.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/math/Vector4.h"
#include "platform/storage/PlayerPrefs.h"
#include "tests/foundation/localization/LocalizationFixture.h"

namespace {

using Engine::LogLevel;
using Engine::SystemLanguage;
using LocalizationTests::Entry;
using LocalizationTests::Table;

class LocalizerTest : public LocalizationTests::LocalizationFixture {};

struct ChoiceCase {
    const char* name;
    SystemLanguage device;
    std::vector<std::string> tables;
    // Left empty, no preference is written before the Localizer starts.
    std::optional<int> storedPreference;
    SystemLanguage expected;
};

class LanguageChoiceTest : public LocalizationTests::LocalizationFixture,
                           public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(LanguageChoiceTest, StartsInTheDeviceLanguageWhenSupportedElseItsFallback) {
    const ChoiceCase& c = GetParam();
    std::vector<Table> tables;
    // Each table translates the one key into its own language name, so the looked-up text reveals
    // which table is in use.
    for (const std::string& language : c.tables) tables.push_back({language, {{"Main/Quit", "Text", language}}});
    WriteTables(tables);
    // Stored before Initialize(), so that the preference would have its chance to influence the
    // choice.
    if (c.storedPreference) Engine::PlayerPrefs::SetInt(Localizer::LanguagePrefKey, *c.storedPreference);
    SetDevice(c.device);

    Localizer::Initialize();
    Localizer* localizer = Localizer::Instance();

    ASSERT_NE(localizer, nullptr);
    EXPECT_EQ(localizer->Language(), c.expected);
    ASSERT_NE(localizer->Current(), nullptr);
    EXPECT_EQ(localizer->Current()->language, c.expected);
    ASSERT_NE(localizer->Default(), nullptr);
    EXPECT_EQ(localizer->Default()->language, SystemLanguage::English);
    // The chosen language is written back, replacing a stored preference that differed from it.
    EXPECT_EQ(Engine::PlayerPrefs::GetInt(Localizer::LanguagePrefKey), static_cast<int>(c.expected));
    EXPECT_EQ(localizer->PrefLanguage(), static_cast<int>(c.expected));
    // Starting up announces the language exactly once, and the Instance() call after Initialize()
    // must not announce it again.
    EXPECT_EQ(languageChanges, 1);
    EXPECT_TRUE(Logs().Contains(LogLevel::Info, "[Localizer] Set language " + Engine::Enums::Text(c.expected)));
    EXPECT_EQ(T::_("Main/Quit"), Engine::Enums::Text(c.expected));
}

// The fallback between the Chinese scripts runs one way: a Traditional device accepts Simplified
// when Traditional is absent, but a Simplified device goes to English even if Traditional is
// offered. In the stored preference case 14 is French, yet a German device still starts in German.
// The last case puts English second, which shows that the default is found by language and not by
// position.
INSTANTIATE_TEST_SUITE_P(
    Devices, LanguageChoiceTest,
    ::testing::Values(
        ChoiceCase{"FrenchDeviceGetsFrench", SystemLanguage::French, {"English", "French"}, {}, SystemLanguage::French},
        ChoiceCase{"TraditionalFallsBackToSimplified", SystemLanguage::ChineseTraditional,
                   {"English", "ChineseSimplified"}, {}, SystemLanguage::ChineseSimplified},
        ChoiceCase{"TraditionalKeptWhenOffered", SystemLanguage::ChineseTraditional,
                   {"English", "ChineseSimplified", "ChineseTraditional"}, {}, SystemLanguage::ChineseTraditional},
        ChoiceCase{"SimplifiedNeverBecomesTraditional", SystemLanguage::ChineseSimplified,
                   {"English", "ChineseTraditional"}, {}, SystemLanguage::English},
        ChoiceCase{"UnsupportedGetsEnglish", SystemLanguage::Japanese, {"English"}, {}, SystemLanguage::English},
        ChoiceCase{"StoredPreferenceIgnored", SystemLanguage::German, {"English", "French", "German"}, 14,
                   SystemLanguage::German},
        ChoiceCase{"EnglishListedLastStillDefault", SystemLanguage::Unknown, {"French", "English"}, {},
                   SystemLanguage::English}),
    [](const ::testing::TestParamInfo<ChoiceCase>& info) { return std::string(info.param.name); });

TEST_F(LocalizerTest, LooksUpTheCurrentLanguageThenEnglishThenNone) {
    WriteTables(LocalizationTests::EnglishAndFrench());
    // Has to come before the first T call, which loads the Localizer and makes it read the device
    // language.
    SetDevice(SystemLanguage::French);

    EXPECT_EQ(T::_("Main/Quit"), "Quitter");
    EXPECT_EQ(T::_("Main/Only English"), "Only in English");
    EXPECT_EQ(T::_("Main/Missing"), std::nullopt);
    EXPECT_EQ(T::_("main/quit"), std::nullopt) << "keys compare ordinally";
    // The default lookup ignores the current language, so it gives "Quit" even though French is
    // active.
    EXPECT_EQ(T::_D("Main/Quit"), "Quit");
    EXPECT_EQ(T::_D("Main/Missing"), std::nullopt);
    EXPECT_EQ(T::D("Common/Level"), Engine::Any(std::string("Level {0}")));
    // A missing key gives an empty Any from the typed lookup, where the text lookups give nullopt.
    EXPECT_FALSE(T::D("Main/Missing").HasValue());
}

TEST_F(LocalizerTest, SwitchingStoresAnnouncesAndLogsEvenForTheCurrentLanguage) {
    WriteTables(LocalizationTests::EnglishAndFrench());
    Localizer* localizer = Localizer::Instance();
    ASSERT_NE(localizer, nullptr);
    // Loading has already announced English once, so the counts below start from 1.
    ASSERT_EQ(languageChanges, 1);

    localizer->SetLanguage(SystemLanguage::French);
    EXPECT_EQ(localizer->Language(), SystemLanguage::French);
    EXPECT_EQ(T::_("Main/Quit"), "Quitter");
    EXPECT_EQ(Localizer::PrefLanguage(), 14);
    EXPECT_EQ(languageChanges, 2);

    // Choosing the current language again is not skipped: the event and the log line are both
    // repeated.
    localizer->SetLanguage(SystemLanguage::French);
    EXPECT_EQ(languageChanges, 3);
    int announced = 0;
    // The comparison adds 1 for each matching line. The line logged for English at start does not
    // match, so two calls with French give 2.
    for (const std::string& line : Logs().Messages(LogLevel::Info)) announced += line == "[Localizer] Set language French";
    EXPECT_EQ(announced, 2);
}

TEST_F(LocalizerTest, RefusesAnUnsupportedLanguageAndKeepsEverything) {
    WriteTables(LocalizationTests::EnglishAndFrench());
    Localizer* localizer = Localizer::Instance();
    ASSERT_NE(localizer, nullptr);
    // Moving away from English first makes the check meaningful: a refusal that reset to the
    // default language would show up as English.
    localizer->SetLanguage(SystemLanguage::French);
    const int changes = languageChanges;

    localizer->SetLanguage(SystemLanguage::Japanese);

    EXPECT_TRUE(Logs().Contains(LogLevel::Error, "[Localizer] Language Japanese not supported"));
    EXPECT_EQ(localizer->Language(), SystemLanguage::French);
    EXPECT_EQ(localizer->Current()->language, SystemLanguage::French);
    EXPECT_EQ(Localizer::PrefLanguage(), 14);
    // A refused language must not be announced either, since listeners would rewrite their texts
    // for nothing.
    EXPECT_EQ(languageChanges, changes);
}

TEST_F(LocalizerTest, ReportsTheSupportedLanguagesInTableOrder) {
    // The order German, English, French matches neither the alphabet nor a default-first rule, so
    // only the order of the tables can produce the expected list.
    WriteTables({{"German", {}}, {"English", {}}, {"French", {}}});
    Localizer* localizer = Localizer::Instance();
    ASSERT_NE(localizer, nullptr);
    EXPECT_EQ(localizer->SupportedLanguages(),
              (std::vector<SystemLanguage>{SystemLanguage::German, SystemLanguage::English, SystemLanguage::French}));
    EXPECT_TRUE(localizer->Supported(SystemLanguage::German));
    EXPECT_FALSE(localizer->Supported(SystemLanguage::Italian));
    // An unsupported language gives null, so callers must test the result before using it.
    EXPECT_EQ(localizer->Get(SystemLanguage::Italian), nullptr);
}

TEST_F(LocalizerTest, MissingTablesGiveNoneWithAnError) {
    // Points the root at a folder into which this test has written no tables, so the index cannot
    // be loaded.
    Engine::Resources::SetRoot(Documents().Path());
    EXPECT_EQ(Localizer::Instance(), nullptr);
    // The text lookup copes with the absent Localizer and reports the key as missing.
    EXPECT_EQ(T::_("Main/Quit"), std::nullopt);
    EXPECT_TRUE(Logs().Contains(LogLevel::Error, "[Localizer] Localization/Localizer could not be loaded"));
}

TEST_F(LocalizerTest, TablesWithoutEnglishStillServeTheCurrentLanguage) {
    // Without English the Localizer still loads and serves French. Only the default lookups come
    // back empty, and an error records the missing table.
    WriteTables({{"French", {{"Main/Quit", "Text", "Quitter"}}}});
    SetDevice(SystemLanguage::French);
    EXPECT_EQ(T::_("Main/Quit"), "Quitter");
    EXPECT_EQ(T::_D("Main/Quit"), std::nullopt);
    EXPECT_TRUE(Logs().Contains(LogLevel::Error, "[Localizer] No English resource"));
}

TEST_F(LocalizerTest, KeyMapTakesTheFirstOfARepeatedKeyAndKeepsCategoryEdits) {
    WriteTables({{"English", {{"Main/Quit", "Text", "first"}, {"Main/Quit", "Text", "second"}}}});
    Localizer* localizer = Localizer::Instance();
    ASSERT_NE(localizer, nullptr);
    // This lookup comes before the edits on purpose: it resolves the key once, so the later check
    // shows that edits still reach lookups already made.
    EXPECT_EQ(T::_("Main/Quit"), "first");

    // Taken by reference, because changes made to a copy of the category would not be seen by T.
    LocaleResource::Category& main = localizer->Default()->Categories().at(0);
    LocaleEntry replacement;
    replacement.data = BindingData{BindingData::Kind::Int, "7", {}};
    main.Set("Main/Quit", replacement);
    // Set() changes the first matching entry in place, so the lookup now parses "7" as an integer
    // instead of returning "first".
    EXPECT_EQ(T::D("Main/Quit"), Engine::Any(7)) << "an existing entry takes the copied data";
    main.Set("Main/New", replacement);
    ASSERT_NE(main.Get("Main/New"), nullptr);
    EXPECT_EQ(main.Get("Main/New")->Value(), Engine::Any(7));
    // Two original entries plus the new one make 3: replacing "Main/Quit" neither added an entry
    // nor removed its duplicate.
    EXPECT_EQ(main.translations.size(), 3u);
}

// The typed values of the tables.
struct ValueCase {
    const char* name;
    const char* kind;
    const char* text;
    Engine::Any expected;
};

class TypedValueTest : public LocalizationTests::LocalizationFixture,
                       public ::testing::WithParamInterface<ValueCase> {};

// The same entry is read twice, once parsed by kind and once as raw text. For "Int" with "4.5" the
// value is 0 while the text stays "4.5".
TEST_P(TypedValueTest, ReadsTheTextAsItsKind) {
    const ValueCase& c = GetParam();
    WriteTables({{"English", {{"Data/Value", c.kind, c.text}}}});
    EXPECT_EQ(T::D("Data/Value"), c.expected);
    EXPECT_EQ(T::_("Data/Value"), std::string(c.text)) << "the text lookup ignores the kind";
}

// Unreadable input gives a zero value, not an empty one. Only "1" is true for Bool. An Int must be
// a whole number within 32 bits, so "4.5" and "3000000000" (above 2147483647) both give 0. A
// vector with too few parts becomes zero as a whole, a bad part zeroes only its own component
// ("1|x|3" gives 1, 0, 3), and surplus parts are ignored.
INSTANTIATE_TEST_SUITE_P(
    Kinds, TypedValueTest,
    ::testing::Values(
        ValueCase{"Text", "Text", "Hello", Engine::Any(std::string("Hello"))},
        ValueCase{"BoolOne", "Bool", "1", Engine::Any(true)},
        ValueCase{"BoolTrueWordIsFalse", "Bool", "true", Engine::Any(false)},
        ValueCase{"BoolOtherNumberIsFalse", "Bool", "2", Engine::Any(false)},
        ValueCase{"Float", "Float", "0.8", Engine::Any(0.8f)},
        ValueCase{"FloatUnreadable", "Float", "abc", Engine::Any(0.0f)},
        ValueCase{"Int", "Int", "-42", Engine::Any(std::int32_t{-42})},
        ValueCase{"IntWithDecimals", "Int", "4.5", Engine::Any(std::int32_t{0})},
        ValueCase{"IntOutOfRange", "Int", "3000000000", Engine::Any(std::int32_t{0})},
        ValueCase{"Vector2", "Vector2", "1.5|-2", Engine::Any(Engine::Vector2(1.5f, -2.0f))},
        ValueCase{"Vector3TwoParts", "Vector3", "1|2", Engine::Any(Engine::Vector3(0.0f, 0.0f, 0.0f))},
        ValueCase{"Vector3BadMiddle", "Vector3", "1|x|3", Engine::Any(Engine::Vector3(1.0f, 0.0f, 3.0f))},
        ValueCase{"Vector3ExtraPart", "Vector3", "1|2|3|4", Engine::Any(Engine::Vector3(1.0f, 2.0f, 3.0f))},
        ValueCase{"Vector4", "Vector4", "1|2|3|4", Engine::Any(Engine::Vector4(1.0f, 2.0f, 3.0f, 4.0f))},
        ValueCase{"Color", "Color", "0.5|0.25|1|0.75", Engine::Any(Engine::Color(0.5f, 0.25f, 1.0f, 0.75f))}),
    [](const ::testing::TestParamInfo<ValueCase>& info) { return std::string(info.param.name); });

TEST_F(LocalizerTest, AnAssetEntryGivesItsMediaAsValueAndItsTextAsText) {
    WriteTables({{"English",
                  {{"Assets/Font", "Asset", "", "Fonts/Main"}, {"Assets/Logo", "Asset", "Logo", "Images/Logo"}}}});
    EXPECT_EQ(T::D("Assets/Font"), Engine::Any(Engine::MediaRef{"Fonts/Main"}));
    // An empty text is still a text: the result holds an empty string, unlike the nullopt given
    // for a missing key.
    EXPECT_EQ(T::_("Assets/Font"), std::string());
    // The text of an asset entry is its own, never a name taken from the asset it points at.
    EXPECT_EQ(T::_("Assets/Logo"), std::string("Logo"));
    EXPECT_EQ(T::D("Assets/Logo"), Engine::Any(Engine::MediaRef{"Images/Logo"}));
}

TEST(BindingDataTest, CopiesAndClonesAreIndependent) {
    BindingData original{BindingData::Kind::Vector2, "1|2", Engine::MediaRef{"Icons/Gold"}};
    BindingData clone = original.Clone();
    // Changed after cloning, so the clone must still parse as (1, 2). The same changed object is
    // the source of the copy below, which therefore expects (3, 4).
    original.text = "3|4";
    EXPECT_EQ(clone.Value(), Engine::Any(Engine::Vector2(1.0f, 2.0f)));
    EXPECT_EQ(clone.asset.name, "Icons/Gold");

    LocaleEntry empty;
    // An entry without data gives an empty value, which differs from the zero that unreadable data
    // gives.
    EXPECT_FALSE(empty.Value().HasValue());
    LocaleEntry source;
    source.data = original;
    empty.CopyFrom(source);
    ASSERT_TRUE(empty.data.has_value());
    EXPECT_EQ(empty.Value(), Engine::Any(Engine::Vector2(3.0f, 4.0f)));
}

}  // namespace
