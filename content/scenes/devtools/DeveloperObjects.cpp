/*
 * Builds the developer interface in code: a canvas of fake adverts, dialog and store, the cheat
 * panel, the quality canvas and a hidden tap area that opens the cheats. The small helpers at the
 * top make labels, buttons and rows, and the builders below place them by anchors, as fractions of
 * the parent. A canvas root is switched off while its components are added, fields filled and
 * events bound, then switched on, so that start-up callbacks meet finished wiring. Events are
 * bound by method name, so a renamed handler must be renamed here and in its reflection block too.
 */
#include "content/scenes/devtools/DeveloperObjects.h"

#include <memory>
#include <string>
#include <vector>

#include "content/scenes/Palette.h"
#include "content/scenes/UiBuilderKit.h"
#include "devtools/BackdoorButton.h"
#include "devtools/DebugCanvas.h"
#include "devtools/DebugUI.h"
#include "devtools/MasterTool.h"
#include "devtools/MasterToolSample.h"
#include "devtools/QualityControl.h"
#include "devtools/QualitySettingProperty.h"
#include "devtools/editor/EditorAd.h"
#include "devtools/editor/EditorMediation.h"
#include "devtools/editor/EditorPanels.h"
#include "devtools/editor/MockCanvas.h"
#include "foundation/binding/DataBinder.h"
#include "foundation/localization/Localizable.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "services/ads/Mediation.h"

namespace DeveloperObjects {

namespace {

// Slightly see-through, so the screen behind a panel still shows faintly.
const Engine::Color kPanel{0.10f, 0.11f, 0.14f, 0.92f};
const Engine::Color kButton{0.24f, 0.27f, 0.34f, 1.0f};
const Engine::Color kField{0.16f, 0.18f, 0.22f, 1.0f};
const Engine::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
const Engine::Color kClear{0.0f, 0.0f, 0.0f, 0.0f};

using UiKit::Element;
using UiKit::Panel;
using UiKit::RectOf;

// The panels' own labels: white, at the size asked for (the tools' small print included).
Engine::UI::Text* ToolLabel(const std::string& name, Engine::SceneObject* parent, Engine::Vector2 anchorMin,
                            Engine::Vector2 anchorMax, int size, std::string text,
                            Engine::UI::TextAnchor alignment = Engine::UI::TextAnchor::MiddleCenter) {
    auto* label = Element(name, parent, anchorMin, anchorMax)->AddComponent<Engine::UI::Text>();
    label->SetFontSize(size);
    label->SetColor(kWhite);
    label->SetAlignment(alignment);
    // Labels lie over buttons and fields; if they took raycasts they would catch the taps meant
    // for the control beneath.
    label->SetRaycastTarget(false);
    label->SetText(std::move(text));
    return label;
}

// The label follows the language; its key is "Debug/" + the English text.
Engine::UI::Text* LocalisedLabel(const std::string& name, Engine::SceneObject* parent, Engine::Vector2 anchorMin,
                                 Engine::Vector2 anchorMax, int size, const std::string& english,
                                 Engine::UI::TextAnchor alignment = Engine::UI::TextAnchor::MiddleCenter) {
    Engine::UI::Text* label = ToolLabel(name, parent, anchorMin, anchorMax, size, english, alignment);
    // The English text is already set, and the same string makes the key: "Gold x10" gives
    // "Debug/Gold x10". Changing the wording therefore changes the key as well.
    UiKit::Localise(label, "Debug/" + english);
    return label;
}

// The English string serves three times: as object name, as visible text and as the end of the
// localisation key. The button comes back without a listener, and the caller binds one.
Engine::UI::Button* TextButton(const std::string& english, Engine::SceneObject* parent, Engine::Vector2 anchorMin,
                               Engine::Vector2 anchorMax, int size = 40) {
    Engine::UI::Image* background = Panel(english, parent, anchorMin, anchorMax, kButton);
    auto* button = background->sceneObject()->AddComponent<Engine::UI::Button>();
    button->SetTargetGraphic(background);
    LocalisedLabel("Text", background->sceneObject(), {0.0f, 0.0f}, {1.0f, 1.0f}, size, english);
    return button;
}

// A text that shows one member of a provider's data, written by a binder.
void BoundAmount(const std::string& name, Engine::SceneObject* parent, Engine::Vector2 anchorMin,
                 Engine::Vector2 anchorMax, IDataProvider* provider, Engine::Object* providerObject,
                 const std::string& member, Engine::Color color) {
    Engine::UI::Text* amount = ToolLabel(name, parent, anchorMin, anchorMax, 48, "", Engine::UI::TextAnchor::MiddleRight);
    amount->SetColor(color);
    Engine::SceneObject* object = amount->sceneObject();
    // The object stays off until provider and target are set, so the binder is not enabled half
    // configured.
    object->SetActive(false);
    auto* binder = object->AddComponent<DataBinder>();
    binder->provider = Engine::Ref<Engine::Object>(providerObject);
    DataBinder::BindingTarget target;
    // The binding reads the named member of the provider, turns it into a string and writes it to
    // the label's "text". For "Gold" that is the Gold property DebugUI publishes through
    // reflection.
    target.paths = {member};
    target.converter.type = DataConverter::Type::String;
    target.target = DataBinder::Member(Engine::Ref<Engine::Object>(amount), "text");
    binder->targets = {target};
    object->SetActive(true);
    (void)provider;
}

// One row of the quality panel: its label and the three controls, the row picks one.
void QualityRow(Engine::SceneObject* panel, int index, const std::string& english, const std::string& property,
                std::vector<int> optionValues = {}) {
    // Rows are 0.09 high and repeat every 0.11, leaving a gap of 0.02. Row 0 spans 0.80 down to
    // 0.71 and row 4 spans 0.36 down to 0.27, which keeps the last row above the alpha slider,
    // whose top is at 0.15.
    const float top = 0.80f - 0.11f * static_cast<float>(index);
    Engine::SceneObject* row = Element(property, panel, {0.04f, top - 0.09f}, {0.96f, top});
    // Off until the setting component below has its controls and property name, since it needs
    // them to pick the control to show.
    row->SetActive(false);
    LocalisedLabel("Label", row, {0.0f, 0.0f}, {0.5f, 1.0f}, 36, english, Engine::UI::TextAnchor::MiddleLeft);

    Engine::UI::Image* listBack = Panel("Dropdown", row, {0.52f, 0.1f}, {1.0f, 0.9f}, kField);
    auto* list = listBack->sceneObject()->AddComponent<Engine::UI::Dropdown>();
    list->SetTargetGraphic(listBack);
    list->SetCaptionText(ToolLabel("Caption", listBack->sceneObject(), {0.05f, 0.0f}, {0.95f, 1.0f}, 36, ""));

    // Takes the same rectangle as the dropdown: a row uses one control, so the two may overlap.
    Engine::UI::Image* fieldBack = Panel("InputField", row, {0.52f, 0.1f}, {1.0f, 0.9f}, kField);
    auto* field = fieldBack->sceneObject()->AddComponent<Engine::UI::InputField>();
    field->SetTargetGraphic(fieldBack);
    field->SetTextComponent(ToolLabel("Text", fieldBack->sceneObject(), {0.05f, 0.0f}, {0.95f, 1.0f}, 36, ""));

    Engine::UI::Image* toggleBack = Panel("Toggle", row, {0.86f, 0.1f}, {1.0f, 0.9f}, kField);
    auto* toggle = toggleBack->sceneObject()->AddComponent<Engine::UI::Toggle>();
    toggle->SetTargetGraphic(toggleBack);
    toggle->SetGraphic(Panel("Checkmark", toggleBack->sceneObject(), {0.2f, 0.2f}, {0.8f, 0.8f}, Palette::Health));

    auto* setting = row->AddComponent<QualitySettingProperty>();
    setting->dropdown = list;
    setting->inputfield = field;
    setting->toggle = toggle;
    setting->propertyName = property;
    // Must be read before the next line moves the vector away, or the flag could come out false
    // for a row that has values. It is true for a row given a list, such as {0, 2, 4, 8}, and
    // false for the default empty one.
    setting->options = !optionValues.empty();
    setting->optionValues = std::move(optionValues);
    // Each control reports to its own handler on the same setting, so the row works whichever
    // control it picks.
    list->onValueChanged.Bind(Engine::Ref<Engine::Object>(setting), "OnDropdownChanged");
    field->onEndEdit.Bind(Engine::Ref<Engine::Object>(setting), "OnInputFieldEndEdit");
    toggle->onValueChanged.Bind(Engine::Ref<Engine::Object>(setting), "OnToggleChanged");
    row->SetActive(true);
}

// Makes one full-screen advert and returns it still switched off, so that activating the canvas
// does not show it. The name is both the object's name and the title on the screen.
EditorAd* FakeAdvert(const std::string& name, Engine::SceneObject* canvas) {
    Engine::UI::Image* back = Panel(name, canvas, {0.0f, 0.0f}, {1.0f, 1.0f}, kPanel);
    Engine::SceneObject* object = back->sceneObject();
    object->SetActive(false);
    object->AddComponent<Engine::UI::CanvasGroup>();
    auto* ad = object->AddComponent<EditorAd>();
    ToolLabel("Title", object, {0.1f, 0.55f}, {0.9f, 0.65f}, 72, name);
    // The two buttons are the two ways an advert can end: this one interrupts it, the other
    // finishes it.
    TextButton("Close", object, {0.55f, 0.10f}, {0.90f, 0.16f})->onClick.Bind(Engine::Ref<Engine::Object>(ad), "OnClickInterrupt");
    auto* finish = TextButton("Add gold", object, {0.10f, 0.10f}, {0.45f, 0.16f});
    finish->onClick.Bind(Engine::Ref<Engine::Object>(ad), "OnClickFinish");
    return ad;
}

// Builds the canvas that stands in for adverts, banner, dialogs, store and sharing. The adverts,
// store and share panel are switched off on their own before the root goes on, so they stay
// hidden; the banner and dialog become active together with the root.
void BuildMockCanvas() {
    Engine::SceneObject* root = Engine::SceneObject::CreateWithTransform<Engine::UI::RectTransform>("MockCanvas");
    root->SetActive(false);
    auto* canvas = root->AddComponent<Engine::UI::Canvas>();
    canvas->SetReferenceResolution({1080.0f, 1920.0f});
    // The highest of the three canvases here: 300 draws over the quality canvas at 250 and the
    // cheat panel at 200, so an advert or dialog covers both.
    canvas->SetSortingOrder(300);
    auto* mock = root->AddComponent<MockCanvas>();
    mock->rewardedAd = FakeAdvert("Rewarded video", root);
    mock->interstitialAd = FakeAdvert("Interstitial", root);

    Engine::SceneObject* banner = Panel("Banner", root, {0.2f, 0.0f}, {0.8f, 0.05f}, kButton)->sceneObject();
    banner->AddComponent<EditorBannerAd>();

    Engine::UI::Image* dim = Panel("Dialog", root, {0.0f, 0.0f}, {1.0f, 1.0f}, Palette::Dim);
    auto* dialog = dim->sceneObject()->AddComponent<EditorDialog>();
    Engine::SceneObject* box = Panel("Box", dim->sceneObject(), {0.1f, 0.35f}, {0.9f, 0.65f}, kPanel)->sceneObject();
    dialog->dialog = box;
    dialog->image = dim;
    dialog->title = ToolLabel("Title", box, {0.05f, 0.75f}, {0.95f, 0.95f}, 56, "");
    dialog->message = ToolLabel("Message", box, {0.05f, 0.35f}, {0.95f, 0.75f}, 40, "");
    const Engine::Ref<Engine::Object> dialogRef(dialog);
    // Makes one dialog button and returns its label, not the button, because the dialog keeps the
    // texts. The labels start empty. With a width of 0.28 the buttons span 0.04 to 0.32, 0.36 to
    // 0.64 and 0.68 to 0.96.
    auto dialogButton = [&](const char* name, float left, int id) {
        Engine::UI::Image* back = Panel(name, box, {left, 0.05f}, {left + 0.28f, 0.28f}, kButton);
        auto* button = back->sceneObject()->AddComponent<Engine::UI::Button>();
        // The three buttons share one handler; the bound id tells it which was tapped: 0 for ok, 1
        // for cancel, 2 for more.
        button->onClick.Bind(dialogRef, "OnClicked", Engine::Any(id));
        return ToolLabel("Text", back->sceneObject(), {0.0f, 0.0f}, {1.0f, 1.0f}, 40, "");
    };
    dialog->ok = dialogButton("Ok", 0.04f, 0);
    dialog->cancel = dialogButton("Cancel", 0.36f, 1);
    dialog->more = dialogButton("More", 0.68f, 2);

    Engine::SceneObject* storeObject = Element("Store", root, {0.0f, 0.0f}, {1.0f, 1.0f});
    // Off before its components are added, and left off when the root is activated at the end.
    storeObject->SetActive(false);
    auto* store = storeObject->AddComponent<EditorStore>();
    store->canvasGroup = storeObject->AddComponent<Engine::UI::CanvasGroup>();
    // Both sheets rise from the bottom edge, this one to 0.4 of the height and the restore sheet
    // to 0.6, so they overlap when both are visible.
    auto* purchase = Panel("Purchase", storeObject, {0.0f, 0.0f}, {1.0f, 0.4f}, kPanel)->sceneObject()->AddComponent<EditorPurchaseSheet>();
    auto* restore = Panel("Restore", storeObject, {0.0f, 0.0f}, {1.0f, 0.6f}, kPanel)->sceneObject()->AddComponent<EditorRestoreSheet>();
    Engine::SceneObject* content = Element("Content", restore->sceneObject(), {0.05f, 0.1f}, {0.95f, 0.9f});
    Engine::UI::Image* toggleBack = Panel("Toggle", content, {0.0f, 0.9f}, {1.0f, 1.0f}, kField);
    auto* toggle = toggleBack->sceneObject()->AddComponent<Engine::UI::Toggle>();
    ToolLabel("Label", toggleBack->sceneObject(), {0.1f, 0.0f}, {1.0f, 1.0f}, 36, "");
    // The sheet gets this toggle as its template. It fills the top tenth of the content area, and
    // its label is empty.
    restore->toggleTemplate = toggle;
    store->purchaseSheet = purchase;
    store->restoreSheetSheet = restore;

    Engine::SceneObject* share = Panel("Share", root, {0.1f, 0.3f}, {0.9f, 0.7f}, kPanel)->sceneObject();
    share->AddComponent<EditorShare>();
    // The component may be added while this object is still on, because the root above it is off;
    // it has to be off before the root is activated, or the share panel would show at once.
    share->SetActive(false);
    root->SetActive(true);
}

}  // namespace

// Only sets a flag and a factory; an adapter is created each time the factory is called. It must
// run before the mock canvas is activated, since that canvas decides from the flag whether it
// stays.
void EnableEditorSubstitutes() {
    MockCanvas::SetSubstitutesEnabled(true);
    Mediation::AdapterFactory = [] { return std::make_unique<EditorMediation>(); };
}

void BuildLauncherObjects() {
    BuildMockCanvas();
    Engine::SceneObject* tools = Engine::SceneObject::Create("MasterTool");
    tools->AddComponent<MasterTool>();
    tools->AddComponent<MasterToolSample>();
    // The object is created without a parent, as keeping it across loads requires a root object.
    // Whether the mock canvas is kept is left to its own component.
    Engine::Object::DontDestroyOnLoad(tools);
}

// Builds the cheat panel and returns its root hidden. The buttons call DebugUI by method name, and
// the two amounts at the top are bound to the same component as data provider.
Engine::SceneObject* BuildCheatPanel() {
    Engine::SceneObject* root = Engine::SceneObject::CreateWithTransform<Engine::UI::RectTransform>("DebugUI");
    root->SetActive(false);
    auto* canvas = root->AddComponent<Engine::UI::Canvas>();
    canvas->SetReferenceResolution({1080.0f, 1920.0f});
    // The lowest of the three canvases, so the quality panel opened from here appears above it.
    canvas->SetSortingOrder(200);
    auto* panel = root->AddComponent<DebugUI>();
    const Engine::Ref<Engine::Object> panelRef(panel);

    // The panel is modal: what lies around it is dimmed and takes no taps while it is open.
    Panel("Dim", root, {0.0f, 0.0f}, {1.0f, 1.0f}, Palette::Dim);
    Engine::SceneObject* back = Panel("Panel", root, {0.08f, 0.08f}, {0.92f, 0.92f}, kPanel)->sceneObject();
    LocalisedLabel("Title", back, {0.05f, 0.91f}, {0.95f, 0.98f}, 56, "Developer panel");
    ToolLabel("Gold label", back, {0.06f, 0.84f}, {0.4f, 0.90f}, 44, "Gold", Engine::UI::TextAnchor::MiddleLeft);
    // Shows the amount the next "Add gold" will grant, not what the player owns: MulGold scales
    // this number and AddGold gives it to the world. The diamond row works the same way.
    BoundAmount("Gold", back, {0.4f, 0.84f}, {0.94f, 0.90f}, panel, panel, "Gold", Palette::Gold);
    ToolLabel("Diamond label", back, {0.06f, 0.78f}, {0.4f, 0.84f}, 44, "Diamonds", Engine::UI::TextAnchor::MiddleLeft);
    BoundAmount("Diamond", back, {0.4f, 0.78f}, {0.94f, 0.84f}, panel, panel, "Diamond", Palette::Diamond);

    // The flag picks the form of Bind, with or without a fixed argument. An argument has the type
    // its method takes: a float for the factors and a bool for the direction, where true means up.
    struct Entry {
        const char* english;
        const char* method;
        Engine::Any argument;
        bool hasArgument;
    };
    // Filled row by row, left then right, so entries come in pairs: the up and down of one aspect
    // share a row. Inserting a single entry would shift the pairs after it.
    const std::vector<Entry> column{
        {"Gold x10", "MulGold", Engine::Any(10.0f), true},
        {"Add gold", "AddGold", {}, false},
        {"Diamonds x10", "MulDiamond", Engine::Any(10.0f), true},
        {"Add diamonds", "AddDiamond", {}, false},
        {"Health up", "ShiftHealth", Engine::Any(true), true},
        {"Health down", "ShiftHealth", Engine::Any(false), true},
        {"Career up", "ShiftCareer", Engine::Any(true), true},
        {"Career down", "ShiftCareer", Engine::Any(false), true},
        {"Social up", "ShiftSocial", Engine::Any(true), true},
        {"Social down", "ShiftSocial", Engine::Any(false), true},
        {"Shadows", "SwitchShadow", {}, false},
        {"Anti-aliasing", "ToggleMssa", {}, false},
    };
    // Two columns of six, then the quality and close buttons across.
    for (std::size_t i = 0; i < column.size(); ++i) {
        const float left = i % 2 == 0 ? 0.05f : 0.52f;
        // Integer division gives the row. Entry 5, "Health down", is odd, so it starts at 0.52;
        // its row is 5 / 2 = 2, so its top is 0.75 - 0.19 = 0.56. The last row, 5, ends at 0.195,
        // above the bottom buttons, whose top is at 0.12.
        const float top = 0.75f - 0.095f * static_cast<float>(i / 2);
        auto* button = TextButton(column[i].english, back, {left, top - 0.08f}, {left + 0.43f, top});
        if (column[i].hasArgument) {
            button->onClick.Bind(panelRef, column[i].method, column[i].argument);
        } else {
            button->onClick.Bind(panelRef, column[i].method);
        }
    }
    auto* quality = TextButton("Quality", back, {0.05f, 0.04f}, {0.48f, 0.12f});
    quality->onClick.AddListener(quality, "DeveloperObjects.Quality", [] {
        // Looked up at the tap, not at build time: BuildGameObjects makes the developer canvas
        // after this panel, and when there is none the tap does nothing. Show comes first because
        // a panel switched on under a hidden canvas would stay invisible.
        if (DebugCanvas* developer = DebugCanvas::Instance()) {
            developer->Show();
            developer->ToggleQuality();
        }
    });
    // Toggling works as closing here, since the button can be tapped only while the root is on.
    TextButton("Close", back, {0.52f, 0.04f}, {0.95f, 0.12f})
        ->onClick.Bind(panelRef, "ToggleObject", Engine::Any(root));
    // Switched on once so that the components start up with their wiring in place, then off so
    // that the panel begins hidden.
    root->SetActive(true);
    root->SetActive(false);
    return root;
}

// Builds the quality canvas. The root is returned switched on while the panel in it is off, so
// ToggleQuality has only the panel to invert.
Engine::SceneObject* BuildDeveloperCanvas() {
    Engine::SceneObject* root = Engine::SceneObject::CreateWithTransform<Engine::UI::RectTransform>("DebugCanvas");
    root->SetActive(false);
    auto* canvas = root->AddComponent<Engine::UI::Canvas>();
    canvas->SetReferenceResolution({1080.0f, 1920.0f});
    canvas->SetSortingOrder(250);
    auto* developer = root->AddComponent<DebugCanvas>();

    Engine::UI::Image* back = Panel("Quality", root, {0.08f, 0.25f}, {0.92f, 0.80f}, kPanel);
    Engine::SceneObject* panel = back->sceneObject();
    // Off before QualityControl is added, so it does not start before its label, slider and rows
    // exist. ToggleQuality searches inactive children too and finds it all the same.
    panel->SetActive(false);
    developer->debugPanel = panel;
    LocalisedLabel("Title", panel, {0.04f, 0.90f}, {0.96f, 0.98f}, 52, "Quality settings");
    auto* control = panel->AddComponent<QualityControl>();
    control->currentLevel = ToolLabel("Level", panel, {0.30f, 0.82f}, {0.70f, 0.89f}, 44, "");
    // A smaller font than the default 40, to suit the narrow buttons on either side of the level
    // text.
    TextButton("Level down", panel, {0.04f, 0.82f}, {0.28f, 0.89f}, 34)
        ->onClick.Bind(Engine::Ref<Engine::Object>(control), "DecreaseQualityLevel");
    TextButton("Level up", panel, {0.72f, 0.82f}, {0.96f, 0.89f}, 34)
        ->onClick.Bind(Engine::Ref<Engine::Object>(control), "IncreaseQualityLevel");

    // The last string names the setting the row edits; the English one is only the label, so the
    // label may change freely but the property name may not.
    QualityRow(panel, 0, "Shadows", "shadows");
    QualityRow(panel, 1, "Shadow resolution", "shadowResolution");
    QualityRow(panel, 2, "Shadow distance", "shadowDistance");
    // The one row with its own list: the valid values are not consecutive, so the row has to be
    // told them.
    QualityRow(panel, 3, "Anti-aliasing", "antiAliasing", {0, 2, 4, 8});
    QualityRow(panel, 4, "Soft particles", "softParticles");

    Engine::UI::Image* track = Panel("Alpha", panel, {0.04f, 0.10f}, {0.70f, 0.15f}, kField);
    auto* slider = track->sceneObject()->AddComponent<Engine::UI::Slider>();
    slider->SetFillRect(RectOf(Panel("Fill", track->sceneObject(), {0.0f, 0.0f}, {1.0f, 1.0f}, Palette::Career)->sceneObject()));
    slider->onValueChanged.Bind(Engine::Ref<Engine::Object>(control), "OnSliderChanged");
    control->alphaSlider = slider;
    TextButton("Close", panel, {0.72f, 0.02f}, {0.96f, 0.09f})->onClick.Bind(Engine::Ref<Engine::Object>(developer), "ToggleQuality");
    // Runs DebugCanvas::Awake. If an instance already exists, the canvas just built destroys
    // itself, so building again after a scene load leaves the first one in charge and the returned
    // root is not the one in use.
    root->SetActive(true);
    return root;
}

// The two roots are not kept here: the quality canvas is reached later through
// DebugCanvas::Instance and the cheat panel through the backdoor.
void BuildGameObjects(Engine::SceneObject* corner) {
    BuildCheatPanel();
    BuildDeveloperCanvas();
    // Without a corner both panels still exist, but there is no tap area to open the cheats.
    if (!corner) return;
    // Invisible: a clear image catches the taps over the corner; drawn last, it lies above what the
    // corner shows.
    Engine::SceneObject* backdoor = Engine::SceneObject::CreateWithTransform<Engine::UI::RectTransform>(
        "Backdoor", corner->transform());
    Engine::UI::RectTransform* rect = RectOf(backdoor);
    // Anchors and pivot are all the parent's top-left point, so a zero position puts the area's
    // own corner there, and its 140 by 140 units extend right and down whatever the parent's size.
    rect->SetAnchorMin({0.0f, 1.0f});
    rect->SetAnchorMax({0.0f, 1.0f});
    rect->SetPivot({0.0f, 1.0f});
    rect->anchoredPosition = Engine::Vector2(0.0f, 0.0f);
    rect->sizeDelta = Engine::Vector2(140.0f, 140.0f);
    backdoor->AddComponent<Engine::UI::Image>()->SetColor(kClear);
    // Only the type is set; the class defaults, five taps at most 0.3 seconds apart, apply.
    backdoor->AddComponent<BackdoorButton>()->type = BackdoorButton::Type::ToggleDebug;
}

}  // namespace DeveloperObjects
