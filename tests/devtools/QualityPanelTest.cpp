/*
 * Drives the rows, level display and enum dropdown of the debug quality panel on a real UI tree
 * and checks what reaches the static QualitySettings. The fixture builds a canvas, a panel and a
 * level text; Row then adds one setting line holding three controls, of which the row picks one as
 * its Control. User edits are imitated by calling the row's handlers directly, and results are
 * read back from QualitySettings, the controls or the captured log. Logs are cleared before an
 * action whose message matters, so that output from the setup cannot match. The last two tests
 * click and type into the plain UI widgets.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "devtools/Dropdowns.h"
#include "devtools/QualityControl.h"
#include "devtools/QualitySettingProperty.h"
#include "platform/render/QualitySettings.h"
#include "platform/runtime/EnumInfo.h"
#include "platform/runtime/Reflection.h"
#include "tests/support/UIFixture.h"
#include "tests/support/ReflectAtLoad.h"

namespace {

using Engine::Render::QualitySettings;

class QualityPanelTest : public TestSupport::UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        canvas = MakeCanvas("DebugCanvas");
        panel = MakeRect("Quality", canvas, {600, 800})->sceneObject();
        // The opacity slider test reads the alpha of this image, so the panel needs one.
        panel->AddComponent<Engine::UI::Image>();
        level = MakeElement<Engine::UI::Text>("Level", panel->GetComponent<Engine::UI::RectTransform>(), {300, 40});
    }

    // A row with all three controls, inactive until the test enables the panel.
    QualitySettingProperty* Row(const std::string& property, bool options = false, std::vector<int> values = {}) {
        auto* row = MakeRect(property + " row", panel->GetComponent<Engine::UI::RectTransform>(), {500, 60});
        auto* list = MakeElement<Engine::UI::Dropdown>("Dropdown", row, {200, 50});
        list->SetCaptionText(MakeElement<Engine::UI::Text>("Caption", list->GetComponent<Engine::UI::RectTransform>(), {200, 50}));
        auto* field = MakeElement<Engine::UI::InputField>("InputField", row, {200, 50});
        auto* toggle = MakeElement<Engine::UI::Toggle>("Toggle", row, {50, 50});
        // The row stays inactive while its fields are filled. Activating it at the end lets it
        // choose and fill a control with the property name, the options and all three references
        // already in place.
        row->sceneObject()->SetActive(false);
        auto* q = row->sceneObject()->AddComponent<QualitySettingProperty>();
        q->dropdown = list;
        q->inputfield = field;
        q->toggle = toggle;
        q->propertyName = property;
        q->options = options;
        q->optionValues = std::move(values);
        row->sceneObject()->SetActive(true);
        return q;
    }

    Engine::UI::Canvas* canvas = nullptr;
    Engine::SceneObject* panel = nullptr;
    Engine::UI::Text* level = nullptr;
};

TEST_F(QualityPanelTest, EachRowShowsTheControlOfItsSettingsType) {
    // Values are set before the rows exist because a row reads its setting when it is activated.
    QualitySettings::SetShadows(QualitySettings::ShadowQuality::HardOnly);
    QualitySettings::SetAntiAliasing(4);
    QualitySettings::SetShadowDistance(40.0f);

    auto* shadows = Row("shadows");
    auto* aa = Row("antiAliasing", true, {0, 2, 4, 8});
    auto* distance = Row("shadowDistance");
    auto* soft = Row("softParticles");
    auto* cascades = Row("shadowCascades");

    ASSERT_EQ(shadows->Control(), shadows->dropdown.Get());
    // An enum setting lists its value names in order, so HardOnly, the second one, is selected as
    // index 1.
    EXPECT_EQ(shadows->dropdown->options(), (std::vector<std::string>{"Disable", "HardOnly", "All"}));
    EXPECT_EQ(shadows->dropdown->value(), 1);
    EXPECT_FALSE(shadows->inputfield->sceneObject()->activeSelf());
    EXPECT_FALSE(shadows->toggle->sceneObject()->activeSelf());

    ASSERT_EQ(aa->Control(), aa->dropdown.Get());
    EXPECT_EQ(aa->dropdown->options(), (std::vector<std::string>{"0", "2", "4", "8"}));
    // The dropdown value is a position, not the setting: 4 is the third entry of {0, 2, 4, 8},
    // hence index 2 and caption "4".
    EXPECT_EQ(aa->dropdown->value(), 2);
    EXPECT_EQ(aa->dropdown->captionText()->text(), "4");

    ASSERT_EQ(distance->Control(), distance->inputfield.Get());
    EXPECT_EQ(distance->inputfield->text(), "40");
    ASSERT_EQ(soft->Control(), soft->toggle.Get());
    EXPECT_TRUE(soft->toggle->isOn());
    ASSERT_EQ(cascades->Control(), cascades->inputfield.Get()) << "an integer without options is typed";
    EXPECT_TRUE(distance->Control()->interactable());

    Logs().Clear();
    // The handler receives an index and maps it through optionValues: index 3 stores 8, not 3.
    aa->OnDropdownChanged(3);
    EXPECT_EQ(QualitySettings::antiAliasing(), 8);
    EXPECT_TRUE(Logs().Contains(Engine::LogLevel::Info, "QualitySettings set antiAliasing to 8"));
    shadows->OnDropdownChanged(2);
    EXPECT_EQ(QualitySettings::shadows(), QualitySettings::ShadowQuality::All);
    distance->OnInputFieldEndEdit("12.5");
    EXPECT_FLOAT_EQ(QualitySettings::shadowDistance(), 12.5f);
    distance->OnInputFieldEndEdit("far");
    EXPECT_FLOAT_EQ(QualitySettings::shadowDistance(), 12.5f) << "a text that is no number sets nothing";
    soft->OnToggleChanged(false);
    // GetProperty gives the setting as a number, so a switched-off bool reads as 0.
    EXPECT_EQ(QualitySettings::GetProperty("softParticles"), 0.0);
}

TEST_F(QualityPanelTest, AnUnknownSettingHidesItsRow) {
    auto* row = Row("noSuchSetting");
    EXPECT_TRUE(Logs().Contains(Engine::LogLevel::Error, "No property named 'noSuchSetting'"));
    // Row ends with SetActive(true), so the object can only be inactive here because the row
    // switched itself off while being enabled.
    EXPECT_FALSE(row->sceneObject()->activeSelf());
    EXPECT_EQ(row->Control(), nullptr);
}

TEST_F(QualityPanelTest, AReadOnlySettingIsShownButNotEditable) {
    auto* row = Row("activeColorSpace");
    ASSERT_EQ(row->Control(), row->dropdown.Get());
    EXPECT_FALSE(row->Control()->interactable());
    Logs().Clear();
    // Calling the handler directly goes past the non-interactable control. The write itself must
    // then be refused, with an error logged and the value left at Gamma.
    row->OnDropdownChanged(1);
    EXPECT_TRUE(Logs().Contains(Engine::LogLevel::Error, "No set accessor for property activeColorSpace"));
    EXPECT_EQ(QualitySettings::activeColorSpace(), QualitySettings::ColorSpace::Gamma);
}

TEST_F(QualityPanelTest, AMissingControlIsReported) {
    auto* row = Row("softParticles");
    row->toggle = Engine::Ref<Engine::UI::Toggle>();
    Logs().Clear();
    // The row chose its toggle when it was activated, so the cleared reference is noticed only on
    // this rebuild. The message names the object first and the property in brackets.
    row->Rebuild();
    EXPECT_TRUE(Logs().Contains(Engine::LogLevel::Error, "No toogle softParticles row (softParticles)"));
}

TEST_F(QualityPanelTest, ThePanelShowsTheLevelAndRebuildsItsRowsWhenTheLevelMoves) {
    auto* aa = Row("antiAliasing", true, {0, 2, 4, 8});
    auto* control = panel->AddComponent<QualityControl>();
    control->currentLevel = level;
    // The panel is switched off and on so that the control is enabled with currentLevel assigned
    // and the log empty; enabling writes the level name and the property dump.
    panel->SetActive(false);
    Logs().Clear();
    panel->SetActive(true);
    EXPECT_EQ(level->text(), "High");
    EXPECT_TRUE(Logs().Contains(Engine::LogLevel::Info, "Quality Settings Properties: \n\tshadowDistance (Single) = 40\n"));
    EXPECT_TRUE(Logs().Contains(Engine::LogLevel::Info, "\tshadows (ShadowQuality) = All\n"));

    // Nothing is called on the row itself, so its new captions prove that the control rebuilds it.
    // One step up from High gives Very High with 4 samples, and two steps down from there give
    // Medium with 0.
    control->IncreaseQualityLevel();
    EXPECT_EQ(level->text(), "Very High");
    EXPECT_EQ(aa->dropdown->captionText()->text(), "4");
    control->DecreaseQualityLevel();
    control->DecreaseQualityLevel();
    EXPECT_EQ(level->text(), "Medium");
    EXPECT_EQ(aa->dropdown->captionText()->text(), "0");

    control->OnSliderChanged(0.25f);
    EXPECT_FLOAT_EQ(panel->GetComponent<Engine::UI::Image>()->color().a, 0.25f);
}

enum class Fruit { Apple, Pear, Plum };

// One enum field and one int field, so that the dropdown can be given both an acceptable and an
// unacceptable field.
struct Basket {
    Fruit fruit = Fruit::Pear;
    int count = 3;
};

}  // namespace

// The anonymous namespace is closed around this block and reopened after it, so the registration
// sits at global scope. Basket is still found there by its plain name.
TEST_REFLECT(Basket) {
    ENGINE_FIELD(fruit);
    ENGINE_FIELD(count);
}

namespace {

TEST_F(QualityPanelTest, EnumDropdownsListTheNamesAndRefuseOtherFields) {
    // The dropdown takes its entries from this registration, so the names must be registered
    // before SetUp is called.
    Engine::Enums::Register<Fruit>({{"Apple", Fruit::Apple}, {"Pear", Fruit::Pear}, {"Plum", Fruit::Plum}});
    auto* list = MakeElement<Engine::UI::Dropdown>("Dropdown", canvas, {200, 50});
    auto* enumDropdown = list->sceneObject()->AddComponent<EnumPropertyDropdown>();
    enumDropdown->dropdown = list;
    Basket basket;
    const Engine::ClassInfo* info = Engine::Reflection::Find<Basket>();
    ASSERT_NE(info, nullptr);

    enumDropdown->SetUp(Engine::InstancePtr(&basket), *info->FindField("fruit"));
    EXPECT_EQ(list->options(), (std::vector<std::string>{"Apple", "Pear", "Plum"}));

    try {
        // The field's type has to be checked before anything is stored: after the exception the
        // dropdown must still refer to fruit, as the last expectation confirms.
        enumDropdown->SetUp(Engine::InstancePtr(&basket), *info->FindField("count"));
        FAIL() << "a field of another type is refused";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "count is not an enum field");
    }
    EXPECT_EQ(enumDropdown->Field(), info->FindField("fruit")) << "the refused field is not kept";
}

TEST_F(QualityPanelTest, DropdownClicksWalkTheOptions) {
    auto* rect = MakeRect("Dropdown", canvas, {200, 50});
    rect->sceneObject()->AddComponent<Engine::UI::Image>();
    auto* list = rect->sceneObject()->AddComponent<Engine::UI::Dropdown>();
    list->AddOptions({"a", "b"});
    std::vector<int> chosen;
    list->onValueChanged.AddListener(list, "record", [&chosen](int v) { chosen.push_back(v); });
    Click(list);
    Click(list);
    // Each click moves one option on and wraps at the end: with two entries the value goes from 0
    // to 1 and back to 0.
    EXPECT_EQ(chosen, (std::vector<int>{1, 0}));
}

TEST_F(QualityPanelTest, AFocusedInputFieldTakesTypingAndEndsItsEdit) {
    auto* rect = MakeRect("Field", canvas, {200, 50});
    rect->sceneObject()->AddComponent<Engine::UI::Image>();
    auto* field = rect->sceneObject()->AddComponent<Engine::UI::InputField>();
    std::vector<std::string> ends;
    field->onEndEdit.AddListener(field, "record", [&ends](std::string text) { ends.push_back(text); });
    field->AppendText("x");
    EXPECT_EQ(field->text(), "") << "an unfocused field ignores typing";
    Click(field);
    ASSERT_TRUE(field->isFocused());
    field->AppendText("12");
    // This character takes two bytes in UTF-8. DeleteLast has to remove it whole; dropping a
    // single byte would leave a broken sequence after "12".
    field->AppendText("é");
    field->DeleteLast();
    // Ending the edit raises onEndEdit once with the final text and gives up the focus.
    field->EndEdit();
    EXPECT_EQ(ends, (std::vector<std::string>{"12"}));
    EXPECT_FALSE(field->isFocused());
}

}  // namespace
