/*
 * Exercises the components that put translations on screen, against small English and French
 * tables written to a temporary folder. Texts, buttons and tokens are built in a live scene, the
 * language is switched through the shared Localizer, and the widget texts and the log are then
 * read back. Localizable rewrites its targets on each switch, whereas LocaleToken only notes the
 * switch and waits for its next value. The base SetUp must run first, because a test relies on a
 * loaded Localizer that starts in English.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devtools/MasterTool.h"
#include "foundation/binding/BindableObjects.h"
#include "foundation/binding/DataBinder.h"
#include "foundation/localization/LanguageButton.h"
#include "foundation/localization/LanguageMenu.h"
#include "foundation/localization/LocaleToken.h"
#include "foundation/localization/Localizable.h"
#include "foundation/localization/Localizer.h"
#include "platform/runtime/Reflection.h"
#include "platform/ui/Text.h"
#include "tests/foundation/localization/LocalizationFixture.h"

namespace {

using Engine::LogLevel;
using Engine::SystemLanguage;

class LocalizationComponentsTest : public LocalizationTests::LocalizationFixture {
protected:
    void SetUp() override {
        LocalizationFixture::SetUp();
        WriteTables(LocalizationTests::EnglishAndFrench());
        // The tables have to be on disk before this call, since asking for the instance loads them
        // and gives null when they cannot be found. Stopping here keeps Switch() from
        // dereferencing a null instance later.
        ASSERT_NE(Localizer::Instance(), nullptr);
    }

    // The member is given by name and is not checked here, so a test can name one that does not
    // exist or has the wrong type and see the failure when the component writes.
    static Localizable::Target TargetOf(Engine::Object* widget, std::string member, std::string key) {
        Localizable::Target target;
        target.key = std::move(key);
        target.target = DataBinder::Member(Engine::Ref<Engine::Object>(widget), std::move(member));
        return target;
    }

    // A Localizable (added inactive, so that its targets are wired before it wakes) on `object`.
    Localizable* AddLocalizable(Engine::SceneObject* object, std::vector<Localizable::Target> targets) {
        object->SetActive(false);
        auto* localizable = object->AddComponent<Localizable>();
        localizable->targets = std::move(targets);
        // Activation makes the component write its targets before this returns, so callers can
        // check the texts straight away.
        object->SetActive(true);
        return localizable;
    }

    static void Switch(SystemLanguage language) { Localizer::Instance()->SetLanguage(language); }
};

TEST_F(LocalizationComponentsTest, LocalizableWritesOnEnableAndAgainOnEachLanguageChange) {
    auto* title = MakeObjectWith<Engine::UI::Text>("Title");
    auto* footer = MakeObjectWith<Engine::UI::Text>("Footer");
    Localizable::Target upper = TargetOf(footer, "text", "Main/Only English");
    // The converter works on the translated text, not on the key: "Only in English" is found first
    // and then written as "ONLY IN ENGLISH".
    upper.converter.type = DataConverter::Type::UpperCaseString;
    AddLocalizable(title->sceneObject(), {TargetOf(title, "text", "Main/Quit"), upper});

    EXPECT_EQ(title->text(), "Quit");
    EXPECT_EQ(footer->text(), "ONLY IN ENGLISH");

    Switch(SystemLanguage::French);
    EXPECT_EQ(title->text(), "Quitter");
    EXPECT_EQ(footer->text(), "ONLY IN ENGLISH") << "a key missing in French falls back to English";
    // Falling back to English is a normal result, so the key absent from French must not be logged
    // as an error.
    EXPECT_EQ(Logs().Count(LogLevel::Error), 0u);
}

TEST_F(LocalizationComponentsTest, LocalizableListensOnlyWhileEnabled) {
    auto* title = MakeObjectWith<Engine::UI::Text>("Title");
    Localizable* localizable = AddLocalizable(title->sceneObject(), {TargetOf(title, "text", "Main/Quit")});

    localizable->SetEnabled(false);
    // The switch happens while the component is disabled, so the title keeps the English text
    // until it is enabled again.
    Switch(SystemLanguage::French);
    EXPECT_EQ(title->text(), "Quit");

    localizable->SetEnabled(true);
    EXPECT_EQ(title->text(), "Quitter") << "enabling localises at once";
    // Overwriting the text by hand proves that the next "Quit" is written by the language event,
    // and that enabling restored the subscription as well as the text.
    title->SetText("changed");
    Switch(SystemLanguage::English);
    EXPECT_EQ(title->text(), "Quit");
}

// Three targets fail in three ways: a key with no translation, a member that does not exist, and a
// member that does not accept a string. The sound target comes last, so its text shows that a
// failure does not end the loop.
TEST_F(LocalizationComponentsTest, LocalizableReportsEachBrokenTargetAndWritesTheOthers) {
    auto* label = MakeObjectWith<Engine::UI::Text>("Label");
    label->SetText("kept");
    auto* other = MakeObjectWith<Engine::UI::Text>("Other");
    Localizable::Target wrongType = TargetOf(label, "color", "Main/Quit");
    AddLocalizable(label->sceneObject(), {TargetOf(label, "text", "Main/{0} missing"),
                                          TargetOf(label, "nothing", "Main/Quit"), wrongType,
                                          TargetOf(other, "text", "Main/Quit")});

    EXPECT_EQ(label->text(), "kept");
    EXPECT_EQ(other->text(), "Quit");
    // The braces of the key appear unchanged in the message, so a key must not be treated as a
    // format string when the error is built.
    EXPECT_TRUE(
        Logs().Contains(LogLevel::Error, "[Localizable] No translation (key=Main/{0} missing, gameObject=Label)"));
    EXPECT_TRUE(Logs().Contains(LogLevel::Error, "[Localizable] Target is not valid (key=Main/Quit, gameObject=Label)"));
    EXPECT_TRUE(Logs().Contains(LogLevel::Error, "[Localizable] Cannot write (key=Main/Quit, gameObject=Label)"));
}

TEST_F(LocalizationComponentsTest, LocalizableStopsListeningWhenDestroyed) {
    auto* title = MakeObjectWith<Engine::UI::Text>("Title");
    AddLocalizable(title->sceneObject(), {TargetOf(title, "text", "Main/Quit")});
    // Destroying the whole scene object must also drop the subscription. No widget is left to
    // inspect afterwards, so the absence of errors during the switch is the evidence.
    Engine::Object::DestroyImmediate(title->sceneObject());
    Switch(SystemLanguage::French);
    EXPECT_EQ(Logs().Count(LogLevel::Error), 0u);
}

class LocaleTokenTest : public LocalizationComponentsTest {
protected:
    // Unlike AddLocalizable, this adds the component to an active object and fills its fields
    // afterwards. That is enough here because the key, format and target are needed only when a
    // test calls Token() or Set().
    LocaleToken* MakeToken(Engine::UI::Text* widget, std::string key, std::string format = "{0}") {
        auto* token = widget->sceneObject()->AddComponent<LocaleToken>();
        token->key = std::move(key);
        token->format = std::move(format);
        token->target = DataBinder::Member(Engine::Ref<Engine::Object>(widget), "text");
        return token;
    }
};

TEST_F(LocaleTokenTest, TranslationCarriesThePlaceOfTheBoundValue) {
    auto* label = MakeObjectWith<Engine::UI::Text>("Level");
    LocaleToken* token = MakeToken(label, "Common/Level");

    // Token() keeps "{0}" from the translation, and Set() fills it: "Level {0}" with 5 becomes
    // "Level 5".
    EXPECT_EQ(token->Token(), "Level {0}");
    token->Set(Engine::Any(5));
    EXPECT_EQ(label->text(), "Level 5");

    // Formatting happens in two passes. The first puts the translation "gems" into {0} and reduces
    // the escaped {{0}} to {0}, giving "<b>gems</b>: {0}"; Set(12) then fills the remaining place.
    // With single braces there, the first pass would use up the place meant for the value.
    LocaleToken* framed = MakeToken(MakeObjectWith<Engine::UI::Text>("Gems"), "Common/Gems", "<b>{0}</b>: {{0}}");
    framed->Set(Engine::Any(12));
    EXPECT_EQ(framed->target.GetValue(), Engine::Any(std::string("<b>gems</b>: 12")));
}

TEST_F(LocaleTokenTest, LanguageChangeOnlyMarksTheTokenUntilTheNextSet) {
    auto* label = MakeObjectWith<Engine::UI::Text>("Level");
    LocaleToken* token = MakeToken(label, "Common/Level");
    token->Set(Engine::Any(3));

    Switch(SystemLanguage::French);
    // The token does not keep the last value on screen up to date: the label still reads "Level 3"
    // after the switch, and the French pattern is fetched by the next Set(), which also clears the
    // flag.
    EXPECT_TRUE(token->dirty);
    EXPECT_EQ(label->text(), "Level 3");
    token->Set(Engine::Any(4));
    EXPECT_EQ(label->text(), "Niveau 4");
    EXPECT_FALSE(token->dirty);

    // Disabling marks the token as well, even though the language has not changed since the last
    // Set().
    token->SetEnabled(false);
    EXPECT_TRUE(token->dirty);
}

TEST_F(LocaleTokenTest, MissingKeyGivesTheEmptyTokenAndInvalidTargetsAreReported) {
    auto* label = MakeObjectWith<Engine::UI::Text>("Label");
    LocaleToken* token = MakeToken(label, "Main/Nowhere");
    EXPECT_EQ(token->Token(), "");
    EXPECT_TRUE(
        Logs().Contains(LogLevel::Error, "[LocaleToken] No translation (key=Main/Nowhere, gameObject=Label)"));

    LocaleToken* broken = MakeToken(MakeObjectWith<Engine::UI::Text>("Broken"), "Main/Quit");
    // The target points at another object's widget, which shows that the error names the object
    // holding the token ("Broken") and not the one being written to.
    broken->target = DataBinder::Member(Engine::Ref<Engine::Object>(label), "nothing");
    broken->Set(Engine::Any(1));
    EXPECT_TRUE(Logs().Contains(LogLevel::Error, "[LocaleToken] Target is not valid (gameObject=Broken)"));
    EXPECT_EQ(label->text(), "");
}

TEST_F(LocalizationComponentsTest, LanguageMenuClonesOneActiveButtonPerLanguage) {
    Engine::SceneObject* menuObject = MakeObject("Menu");
    // The menu stays inactive until its template is assigned, because it builds its buttons when
    // it wakes.
    menuObject->SetActive(false);
    auto* menu = menuObject->AddComponent<LanguageMenu>();
    auto* tmpl = MakeObjectWith<LanguageButton>("Button", menuObject);
    menu->tmpl = tmpl;
    menuObject->SetActive(true);

    EXPECT_FALSE(tmpl->sceneObject()->activeSelf());
    std::vector<LanguageButton*> buttons;
    for (LanguageButton* button : menuObject->GetComponentsInChildren<LanguageButton>()) buttons.push_back(button);
    ASSERT_EQ(buttons.size(), 2u) << "the hidden template is not found among active buttons";
    EXPECT_EQ(buttons[0]->Language(), SystemLanguage::English);
    EXPECT_EQ(buttons[1]->Language(), SystemLanguage::French);
    EXPECT_EQ(buttons[1]->transform()->parent(), menuObject->transform());
    // Only the button of the current language counts as activated, and this follows the Localizer:
    // after buttons[1] switches to French it reports true without being rebuilt.
    EXPECT_TRUE(buttons[0]->Activated());
    EXPECT_FALSE(buttons[1]->Activated());

    buttons[1]->Activate();
    EXPECT_EQ(Localizer::Instance()->Language(), SystemLanguage::French);
    EXPECT_TRUE(buttons[1]->Activated());
    EXPECT_EQ(menu->Order(), -1);
    EXPECT_EQ(menu->Label(), "Language");
}

TEST_F(LocalizationComponentsTest, LanguageButtonRaisesItsDefaultFilterWithItselfAsData) {
    auto* button = MakeObjectWith<LanguageButton>("Button");
    std::vector<std::int32_t> masks;
    std::vector<LanguageButton*> sent;
    // The lambda holds references to the local vectors, so the button must not raise the event
    // once this test has returned.
    button->AddOnDataChangedEvent(DataChangedHandler(this, "Record", [&](IDataProvider*, std::int32_t mask,
                                                                         const Engine::Any& data) {
        masks.push_back(mask);
        // The payload is a boxed pointer. TryGet gives the address of that pointer, or null for
        // another type, which is recorded as nullptr so that the comparison below fails instead of
        // crashing.
        const auto* boxed = data.TryGet<LanguageButton*>();
        sent.push_back(boxed ? *boxed : nullptr);
    }));

    // Two different calls: the first changes the button's own language and raises its event, the
    // second changes the game's language and must leave the recorded list at one item.
    button->SetLanguage(SystemLanguage::French);
    Localizer::Instance()->SetLanguage(SystemLanguage::French);

    EXPECT_EQ(masks, std::vector<std::int32_t>{1}) << "a language switch does not raise the button";
    EXPECT_EQ(sent, std::vector<LanguageButton*>{button});
    EXPECT_EQ(button->BindingFilters(), std::vector<std::string>{"default"});
}

// Needs no fixture, as it reads only reflection data. Each lookup is asserted because the next one
// dereferences its result.
TEST(LanguageMenuToolTest, OffersItsInspectorMenuAsADrawnToolEntry) {
    const Engine::ClassInfo* info = Engine::Reflection::Find<LanguageMenu>();
    ASSERT_NE(info, nullptr);
    const Engine::MemberInfo* method = info->FindMethod("ShowInspectorMenu");
    ASSERT_NE(method, nullptr);
    const auto* entry = method->FindMarker<MasterTool::MethodAttribute>();
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->gui);
    EXPECT_EQ(entry->order, 0);
    EXPECT_TRUE(entry->group.empty());
}

}  // namespace
