/*
 * Builds the main game screen's object tree in code: a header with the currencies and income, a
 * bottom panel with tabs that can collapse, and the templates from which tab buttons, pages and
 * rows are copied. BuildMainScreen is the entry point; the small helpers make rectangles, glyphs,
 * texts and buttons, and the Build functions assemble them and wire them to view components. Data
 * reaches the screen through DataBinder objects that read named members of a view, while clicks go
 * back to the view through handlers bound by name. Those names are strings, so renaming a view
 * member means changing it here too. Creation order matters, because later siblings draw over
 * earlier ones and binders need their targets to exist.
 */
#include "content/scenes/MainScreenBuilders.h"

#include <string>
#include <vector>

#include "content/scenes/Palette.h"
#include "content/scenes/PopupBuilders.h"
#include "economy/items/AbstractBooster.h"
#include "economy/items/Generator.h"
#include "economy/items/LivingItem.h"
#include "foundation/binding/BindableObjects.h"
#include "foundation/binding/DataBinder.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "presentation/world/WorldSetListener.h"
#include "ui/main/BoosterItemView.h"
#include "ui/main/CanvasGroupAlpha.h"
#include "ui/main/GeneratorView.h"
#include "ui/main/LivingViews.h"
#include "ui/main/DeviceLayout.h"
#include "ui/main/MainGameHeader.h"
#include "ui/main/MainGameTabAspect.h"
#include "ui/main/MainGameTabBoosters.h"
#include "ui/main/MainGameTabLiving.h"
#include "ui/main/MainGameTabLocked.h"
#include "ui/main/MainGameTabPointer.h"
#include "ui/main/MainGameTabs.h"
#include "ui/main/TabPanelDragExpander.h"
#include "ui/main/RequirementView.h"
#include "ui/main/TableView.h"

namespace MainScreenBuilders {
namespace {

using PopupBuilders::Element;
using PopupBuilders::Label;
using PopupBuilders::Localise;
using PopupBuilders::Panel;
using PopupBuilders::RectOf;
using Type = DataConverter::Type;

// Shared by the header, the notch strip and the tab row, so the strip blends with the header below
// it. The alpha of 0.92 lets a little of the world show through.
const Engine::Color kBar{0.16f, 0.18f, 0.26f, 0.92f};
const Engine::Color kPanelBack{0.93f, 0.91f, 0.87f, 1.0f};
const Engine::Color kRow{1.0f, 1.0f, 1.0f, 1.0f};
const Engine::Color kInk{0.15f, 0.15f, 0.18f, 1.0f};
const Engine::Color kSoftInk{0.30f, 0.30f, 0.34f, 1.0f};
const Engine::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
// Follows the palette, so changing Health there also recolours the upgrade and buy buttons, the
// generator's progress bar and the met ticks made here.
const Engine::Color kGreen = Palette::Health;
const Engine::Color kTabOff{0.30f, 0.33f, 0.44f, 1.0f};
const Engine::Color kTabOn{0.98f, 0.76f, 0.22f, 1.0f};
const Engine::Color kRed{0.78f, 0.16f, 0.16f, 1.0f};
const Engine::Color kTrack{0.85f, 0.85f, 0.85f, 1.0f};

// Returns a sprite name rather than a sprite: Icon("star") gives "icon:star". The glyph is drawn
// and registered on the first request; later requests find the name taken and reuse it.
std::string Icon(const std::string& glyph) {
    const std::string name = "icon:" + glyph;
    if (!Engine::UI::Sprite::Find(name)) Engine::UI::Sprite::Register(name, Engine::UI::Sprite::Glyph(glyph));
    return name;
}

// An element with a fixed size at a point of its parent (anchor = pivot = `at`).
Engine::SceneObject* Box(const std::string& name, Engine::SceneObject* parent, Engine::Vector2 at, Engine::Vector2 size,
                         Engine::Vector2 offset = {0.0f, 0.0f}) {
    // With both anchors on the same point the size delta is the whole size, whatever the parent
    // measures. For example, at {0, 0.5} with size 130 by 130 and offset {24, 0}, the box is
    // centred vertically and its left edge stands 24 units in from the parent's left edge.
    Engine::SceneObject* object = Element(name, parent, at, at);
    Engine::UI::RectTransform* rect = RectOf(object);
    rect->SetPivot(at);
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(offset);
    return object;
}

// The colour tints the glyph. Raycasts are off so that a glyph lying on a button does not catch
// the press meant for the button behind it.
Engine::UI::Image* GlyphImage(const std::string& name, Engine::SceneObject* parent, Engine::Vector2 min, Engine::Vector2 max,
                              const std::string& glyph, Engine::Color color) {
    Engine::UI::Image* image = Panel(name, parent, min, max, color);
    image->SetSprite(Icon(glyph));
    image->SetRaycastTarget(false);
    return image;
}

// Made with empty content: the words come later from a TextOf binding, from Localise or from
// SetText. A text given none of these stays blank.
Engine::UI::Text* Text(const std::string& name, Engine::SceneObject* parent, Engine::Vector2 min, Engine::Vector2 max, int size,
                       Engine::Color color, Engine::UI::TextAnchor anchor = Engine::UI::TextAnchor::MiddleLeft) {
    Engine::UI::Text* text = Label(name, parent, min, max, size, color, "");
    text->SetAlignment(anchor);
    return text;
}

// Puts the button on the background's own object, so that image is both what gets tinted and what
// gets hit. Do not switch its raycast target off afterwards, or presses will no longer reach the
// button.
Engine::UI::Button* ButtonOn(Engine::UI::Image* background) {
    auto* button = background->sceneObject()->AddComponent<Engine::UI::Button>();
    button->SetTargetGraphic(background);
    return button;
}

// Describes one wire: the provider's value at `path` is converted by `type` and `format` and
// handed to the target's `member`. Nothing happens until the result is passed to Bind. Both names
// are plain strings, so the compiler cannot catch a misspelt one.
DataBinder::BindingTarget Target(Engine::Object* target, const std::string& member, const std::string& path,
                                 Type type = Type::None, const std::string& format = "{0}") {
    DataBinder::BindingTarget binding;
    binding.paths = {path};
    binding.target = DataBinder::Member(Engine::Ref<Engine::Object>(target), member);
    binding.converter.type = type;
    binding.converter.format = format;
    return binding;
}
// The format wraps the value where {0} stands: with "+{0}/s" a value of 12 reads +12/s, and with
// "x{0}" a value of 10 reads x10.
DataBinder::BindingTarget TextOf(Engine::UI::Text* text, const std::string& path, const std::string& format = "{0}") {
    return Target(text, "text", path, Type::String, format);
}
// Drives SetActive from a flag. Two elements in the same place can take turns by binding the same
// path, one of them with `invert`, as the upgrade button and the Max label do. Do not aim it at an
// object that holds its own binder's provider, since hiding that would put the binder to sleep as
// well.
DataBinder::BindingTarget Shown(Engine::SceneObject* object, const std::string& path, bool invert = false) {
    return Target(object, "SetActive", path, invert ? Type::NotBool : Type::Bool);
}
// Leaves the button visible and changes just whether it can be pressed; use Shown to take it away.
DataBinder::BindingTarget Usable(Engine::UI::Selectable* selectable, const std::string& path) {
    return Target(selectable, "interactable", path, Type::Bool);
}
// Has a visible effect only on an image of the Filled type, such as Bar returns, where 0 is empty
// and 1 is full.
DataBinder::BindingTarget Fill(Engine::UI::Image* image, const std::string& path) {
    return Target(image, "fillAmount", path, Type::Float);
}

// An icon image that shows the picture an item of the view names ("art:..."), in its own colours.
DataBinder::BindingTarget PictureOf(Engine::UI::Image* image, const std::string& item) {
    // White is the neutral tint; any other colour would stain the picture. The binding carries two
    // paths, for example {"Generator", "icon"}: the item on the view, then that item's icon.
    // Callers register the item's type with BindableObjects first, and must still include the
    // returned binding in their Bind call.
    image->SetColor(kWhite);
    DataBinder::BindingTarget binding = Target(image, "sprite", item, Type::String);
    binding.paths.push_back("icon");
    return binding;
}

// A binder on its own child object, built off and switched on so that it wakes with its wiring.
DataBinder* Bind(Engine::SceneObject* owner, Engine::Object* provider, std::vector<DataBinder::BindingTarget> targets,
                 std::int32_t flag = DataBinder::FlagAll) {
    // The order is the point here: the object is switched off before the component is added, the
    // fields are filled, and only then is it switched on. With bindOnEnable set, a binder that
    // woke earlier would bind with no provider and no targets. Living on a child object also keeps
    // this off-and-on step from disturbing the owner.
    Engine::SceneObject* object = Engine::SceneObject::Create("Binder", owner->transform());
    object->SetActive(false);
    auto* binder = object->AddComponent<DataBinder>();
    binder->provider = Engine::Ref<Engine::Object>(provider);
    binder->targets = std::move(targets);
    binder->flag = flag;
    binder->bindOnEnable = true;
    object->SetActive(true);
    return binder;
}

// A progress bar: a track with a horizontally filled bar.
Engine::UI::Image* Bar(Engine::SceneObject* parent, Engine::Vector2 min, Engine::Vector2 max, Engine::Color color) {
    // The track is made first so that the fill draws over it. Both span the same rectangle, so the
    // uncovered part of the track shows what is still missing.
    Panel("Track", parent, min, max, kTrack)->SetRaycastTarget(false);
    Engine::UI::Image* fill = Panel("Fill", parent, min, max, color);
    // A plain image ignores the fill amount, so without this type the bar would look full at any
    // progress.
    fill->SetType(Engine::UI::Image::Type::Filled);
    fill->SetFillMethod(Engine::UI::Image::FillMethod::Horizontal);
    fill->SetRaycastTarget(false);
    return fill;
}

// A page's vertical scroll view over `area`: viewport with a mask, top-anchored content whose
// height follows its rows (a vertical layout of fixed-height rows).
Engine::UI::ScrollRect* ScrollView(Engine::SceneObject* page, Engine::Vector2 min, Engine::Vector2 max, bool layout) {
    // Builds the usual chain of scroll object, masked viewport and content, and returns the scroll
    // component. `layout` chooses who arranges the rows: true adds a vertical layout for the
    // living and aspect pages, false leaves the content bare for the boosters page, which puts a
    // TableView on the scroll object.
    Engine::SceneObject* scrollObject = Element("Scroll", page, min, max);
    auto* scroll = scrollObject->AddComponent<Engine::UI::ScrollRect>();
    scroll->SetHorizontal(false);
    scroll->SetMovementType(Engine::UI::ScrollRect::MovementType::Clamped);
    Engine::SceneObject* viewport = Element("Viewport", scrollObject, {0, 0}, {1, 1});
    viewport->AddComponent<Engine::UI::RectMask2D>();
    // Invisible, but still a raycast target, so a drag that starts in a gap between rows is caught
    // and scrolls the list.
    viewport->AddComponent<Engine::UI::Image>()->SetColor({1, 1, 1, 0.0f});
    // Anchored to the viewport's top edge with its pivot there too, so when the content grows it
    // extends downwards and the first row keeps its place.
    Engine::SceneObject* content = Element("Content", viewport, {0, 1}, {1, 1});
    RectOf(content)->SetPivot({0.5f, 1.0f});
    RectOf(content)->SetSizeDelta({0.0f, 0.0f});
    if (layout) {
        auto* group = content->AddComponent<Engine::UI::VerticalLayoutGroup>();
        group->SetSpacing(12.0f);
        group->SetPadding({16, 16, 12, 24});
        // Rows keep the heights they were built with, and the fitter below sums them. Three
        // generator rows of 190 with 12 between them make 3 * 190 + 2 * 12 = 594, plus the
        // vertical padding.
        group->SetChildControlHeight(false);
        group->SetChildControlWidth(true);
        group->SetChildForceExpandHeight(false);
        // Turns that sum into the content's real height. Without it the content would keep the
        // zero height set above and there would be nothing to scroll.
        content->AddComponent<Engine::UI::ContentSizeFitter>()->SetVerticalFit(Engine::UI::ContentSizeFitter::FitMode::PreferredSize);
    }
    scroll->SetViewport(RectOf(viewport));
    scroll->SetContent(RectOf(content));
    return scroll;
}

// A row object of fixed height for a vertical layout.
Engine::SceneObject* Row(const std::string& name, Engine::SceneObject* parent, float height) {
    // Stretches across the parent and hangs from its top edge, so the size delta adds nothing to
    // the width and gives the full height.
    Engine::SceneObject* row = Element(name, parent, {0, 1}, {1, 1});
    RectOf(row)->SetPivot({0.5f, 1.0f});
    RectOf(row)->SetSizeDelta({0.0f, height});
    // The height is stated twice on purpose. ScrollView's layout does not control child heights
    // and goes by the rectangle, while a layout that does control them would read this element.
    // Keep the two equal.
    auto* element = row->AddComponent<Engine::UI::LayoutElement>();
    element->SetPreferredHeight(height);
    element->SetMinHeight(height);
    return row;
}

// Makes the small pressable label for one unlock condition. Its view supplies the wording through
// "Desc" and shows the tick through "IsMet". The result is a template, handed to the generator row
// and the room card as their requirementPrefab.
RequirementView* BuildRequirementChip(Engine::SceneObject* templates) {
    Engine::SceneObject* chip = Box("Requirement", templates, {0, 0.5f}, {300, 52});
    // Unlike most backs here, this one keeps its raycast target, because it is the surface of the
    // chip's button.
    Engine::UI::Image* back = Panel("Back", chip, {0, 0}, {1, 1}, kTrack, PopupBuilders::ButtonSprite);
    auto* view = chip->AddComponent<RequirementView>();
    ButtonOn(back)->onClick.Bind(view, "OnPressed");
    Engine::UI::Text* desc = Text("Desc", chip, {0.05f, 0}, {0.85f, 1}, 30, kInk);
    Engine::UI::Image* met = GlyphImage("Met", chip, {0.85f, 0.15f}, {0.98f, 0.85f}, "check", kGreen);
    Bind(chip, view, {TextOf(desc, "Desc"), Shown(met->sceneObject(), "IsMet")});
    // Repeats the box's width of 300 for layouts that ask for a preferred size. The chip rows
    // leave child widths alone and so use the box itself; change both numbers together.
    auto* element = chip->AddComponent<Engine::UI::LayoutElement>();
    element->SetPreferredWidth(300);
    return view;
}

// One row covers the whole life of a generator: upgradable, at its maximum, locked and far locked.
// The parts for these states exist from the start, and the binder at the end switches them on and
// off. The two locked layers are made last so that their opaque shades cover the normal content.
GeneratorView* BuildGeneratorRow(Engine::SceneObject* templates, RequirementView* chip) {
    Engine::SceneObject* row = Row("Generator Row", templates, 190.0f);
    Panel("Back", row, {0, 0}, {1, 1}, kRow, PopupBuilders::PanelSprite)->SetRaycastTarget(false);
    auto* view = row->AddComponent<GeneratorView>();
    Engine::SceneObject* iconHolder = Box("Icon", row, {0, 0.5f}, {130, 130}, {24, 0});
    // The generator's own picture (its prop in the room).
    BindableObjects::Register<::Generator>();
    const DataBinder::BindingTarget pictureOf =
        PictureOf(GlyphImage("Glyph", iconHolder, {0.05f, 0.05f}, {0.95f, 0.95f}, "star", kWhite), "Generator");
    // The view gets the holder to animate, not the glyph, so the picture moves with it and keeps
    // its own place inside.
    view->animatedTransforms = {iconHolder->transform()};
    // The name ends before the visual-change star; a long one shrinks to fit.
    Engine::UI::Text* name = Text("Name", row, {0.17f, 0.62f}, {0.555f, 0.92f}, 40, kInk);
    // Best fit picks a size between the palette's minimum and 40, so short names stay at 40 and
    // long ones shrink no further than the minimum.
    name->SetResizeTextForBestFit(true);
    name->SetResizeTextMinSize(Palette::MinTextSize);
    name->SetResizeTextMaxSize(40);
    Engine::UI::Text* level = Text("Level", row, {0.17f, 0.42f}, {0.35f, 0.6f}, 30, kSoftInk);
    Engine::UI::Image* progress = Bar(row, {0.35f, 0.47f}, {0.62f, 0.55f}, kGreen);
    Engine::UI::Text* income = Text("Income", row, {0.17f, 0.1f}, {0.62f, 0.38f}, 32, kGreen);
    Engine::UI::Image* visual = GlyphImage("Visual Change", row, {0.56f, 0.66f}, {0.62f, 0.88f}, "star", Palette::Gold);

    // The Max label further down takes the same rectangle. One is bound to IsMaxLevel and the
    // other to its inverse, so exactly one of them is on once the row is bound.
    Engine::UI::Image* upgradeBack = Panel("Upgrade", row, {0.64f, 0.12f}, {0.97f, 0.88f}, kGreen, PopupBuilders::ButtonSprite);
    Engine::UI::Button* upgrade = ButtonOn(upgradeBack);
    upgrade->onClick.Bind(view, "OnUpgradePressed");
    view->upgradeBtnTransform = RectOf(upgradeBack->sceneObject());
    Engine::UI::Text* count = Text("Count", upgradeBack->sceneObject(), {0.05f, 0.5f}, {0.95f, 0.95f}, 34, kWhite,
                                   Engine::UI::TextAnchor::MiddleCenter);
    Engine::UI::Text* cost = Text("Cost", upgradeBack->sceneObject(), {0.05f, 0.05f}, {0.95f, 0.5f}, 36, kWhite,
                                  Engine::UI::TextAnchor::MiddleCenter);
    // Gold itself is too light to read on the white row: a darker gold, bold.
    Engine::UI::Text* max = Text("Max", row, {0.64f, 0.12f}, {0.97f, 0.88f}, 44, Palette::Darker(Palette::Gold, 0.5f), Engine::UI::TextAnchor::MiddleCenter);
    max->SetFontStyle(Engine::UI::FontStyle::Bold);
    Localise(max, "Main/Max");

    // The select button and the tick share this corner but follow separate flags, CanSelect and
    // IsSelected, so a generator with neither flag shows nothing here.
    Engine::UI::Image* selectBack = Panel("Select", row, {0.50f, 0.12f}, {0.62f, 0.40f}, Palette::Career, PopupBuilders::ButtonSprite);
    ButtonOn(selectBack)->onClick.Bind(view, "OnSelectPressed");
    Engine::UI::Text* selectLabel = Text("Text", selectBack->sceneObject(), {0, 0}, {1, 1}, 24, kWhite, Engine::UI::TextAnchor::MiddleCenter);
    Localise(selectLabel, "Main/Select");
    Engine::UI::Image* selected = GlyphImage("Selected", row, {0.52f, 0.12f}, {0.60f, 0.40f}, "check", Palette::Career);

    // Locked: the requirement chips; far locked: only a lock.
    Engine::SceneObject* locked = Element("Locked", row, {0, 0}, {1, 1});
    Panel("Shade", locked, {0, 0}, {1, 1}, {0.9f, 0.9f, 0.9f, 1.0f}, PopupBuilders::PanelSprite)->SetRaycastTarget(false);
    GlyphImage("Lock", locked, {0.03f, 0.3f}, {0.1f, 0.7f}, "lock", kSoftInk);
    Localise(Text("Text", locked, {0.12f, 0.55f}, {0.6f, 0.95f}, 34, kSoftInk), "Main/Locked");
    // Chips are placed side by side at their own width: two of them take 2 * 300 + 10 = 610 units.
    // If the layout controlled or expanded the widths, a single chip could be stretched over the
    // strip.
    Engine::SceneObject* requirements = Element("Requirements", locked, {0.12f, 0.08f}, {0.98f, 0.52f});
    auto* chips = requirements->AddComponent<Engine::UI::HorizontalLayoutGroup>();
    chips->SetSpacing(10.0f);
    chips->SetChildControlWidth(false);
    chips->SetChildForceExpandWidth(false);
    // The strip is built empty. The view receives the place for the chips and the template for
    // them, because how many conditions a generator has is not known here.
    view->requirementsParent = requirements->transform();
    view->requirementPrefab = chip;
    // Made after Locked, so if both flags are set, this darker layer with its single large lock is
    // the one seen.
    Engine::SceneObject* far = Element("Far Locked", row, {0, 0}, {1, 1});
    Panel("Shade", far, {0, 0}, {1, 1}, {0.55f, 0.55f, 0.6f, 1.0f}, PopupBuilders::PanelSprite)->SetRaycastTarget(false);
    GlyphImage("Lock", far, {0.45f, 0.2f}, {0.55f, 0.8f}, "lock", kWhite);

    // Comes last because the list refers to elements made throughout the function. At maximum
    // level, for instance, IsMaxLevel hides the upgrade button with its count and cost and shows
    // Max instead, while IsLocked and IsFarLocked lay their shades over the result.
    Bind(row, view,
         {pictureOf, TextOf(name, "Name"), TextOf(level, "DisplayLevel"), Fill(progress, "DisplayLevelProgress"),
          TextOf(income, "Income", "+{0}/s"), Shown(visual->sceneObject(), "ChangeVisual"),
          Shown(upgradeBack->sceneObject(), "IsMaxLevel", true), Usable(upgrade, "CanUpgrade"),
          TextOf(count, "DisplayUpgradeLevels", "x{0}"), TextOf(cost, "UpgradeCost"), Shown(max->sceneObject(), "IsMaxLevel"),
          Shown(selectBack->sceneObject(), "CanSelect"), Shown(selected->sceneObject(), "IsSelected"),
          Shown(locked, "IsLocked"), Shown(far, "IsFarLocked")});
    return view;
}

// The chip has to exist before the row, since the row stores it as its template. Rows copied from
// this one therefore share a single chip template.
MainGameTabAspect* BuildAspectPage(Engine::SceneObject* templates) {
    Engine::SceneObject* pageObject = Element("Aspect Page", templates, {0, 0}, {1, 1});
    auto* page = pageObject->AddComponent<MainGameTabAspect>();
    page->scrollRect = ScrollView(pageObject, {0, 0}, {1, 1}, true);
    RequirementView* chip = BuildRequirementChip(templates);
    page->generatorViewPrefab = BuildGeneratorRow(templates, chip);
    return page;
}

// Builds one of two variants from the same layout. `diamonds` changes the object's name, the reuse
// identifier, the view's diamondUpgrade flag, the button's colour and the currency glyph; the
// bindings are the same for both.
BoosterItemView* BuildBoosterCell(Engine::SceneObject* templates, bool diamonds) {
    Engine::SceneObject* cell = Element(diamonds ? "Diamond Booster Cell" : "Booster Cell", templates, {0, 1}, {1, 1});
    // The anchors span the parent's width, so -32 makes the cell 32 units narrower than its
    // parent. Both anchors sit on the top edge, so 200 is the full height.
    RectOf(cell)->SetSizeDelta({-32.0f, 200.0f});
    auto* view = cell->AddComponent<BoosterItemView>();
    // Distinct identifiers keep the two variants apart when cells are reused by this name; with a
    // shared one, a money cell could turn up for a diamond booster.
    view->reuseIdentifier = diamonds ? "diamond-booster" : "booster";
    view->diamondUpgrade = diamonds;
    Panel("Back", cell, {0, 0}, {1, 1}, kRow, PopupBuilders::PanelSprite)->SetRaycastTarget(false);
    Engine::SceneObject* icon = Box("Icon", cell, {0, 0.5f}, {110, 110}, {24, 0});
    // The booster's picture: its generator's, or a rocket over a coin for an aspect's.
    BindableObjects::Register<AbstractBooster>();
    const DataBinder::BindingTarget pictureOf =
        PictureOf(GlyphImage("Glyph", icon, {0.05f, 0.05f}, {0.95f, 0.95f}, "rocket", kWhite), "Booster");
    // The art sprite replaces the rocket glyph at once. The anchors run to 1.05, so on the
    // 110-unit box the badge sticks out 5.5 units past the top and right edges. It has no binding
    // and so appears on each booster's picture.
    GlyphImage("Boost", icon, {0.55f, 0.55f}, {1.05f, 1.05f}, "rocket", kWhite)->SetSprite("art:Icons/Boost");
    // Long booster names take two lines.
    Engine::UI::Text* name = Text("Name", cell, {0.16f, 0.52f}, {0.65f, 0.96f}, 36, kInk);
    name->SetResizeTextForBestFit(true);
    name->SetResizeTextMinSize(Palette::MinTextSize);
    name->SetResizeTextMaxSize(36);
    Engine::UI::Text* level = Text("Level", cell, {0.16f, 0.3f}, {0.34f, 0.5f}, Palette::MinTextSize, kSoftInk);
    Engine::UI::Image* progress = Bar(cell, {0.34f, 0.37f}, {0.64f, 0.45f}, Palette::Social);
    Engine::UI::Text* desc = Text("Target", cell, {0.16f, 0.04f}, {0.64f, 0.3f}, Palette::MinTextSize, kSoftInk);
    // Money and diamond cells differ in this colour, and both use the same handler; the view tells
    // them apart by diamondUpgrade, set above.
    Engine::UI::Image* buttonBack =
        Panel("Upgrade", cell, {0.66f, 0.15f}, {0.97f, 0.85f}, diamonds ? Palette::Diamond : kGreen, PopupBuilders::ButtonSprite);
    Engine::UI::Button* button = ButtonOn(buttonBack);
    button->onClick.Bind(view, "OnUpgradePressed");
    Engine::UI::Text* price = Text("Price", buttonBack->sceneObject(), {0.25f, 0}, {0.95f, 1}, 36, kWhite, Engine::UI::TextAnchor::MiddleCenter);
    Engine::UI::Image* coin =
        GlyphImage("Currency", buttonBack->sceneObject(), {0.05f, 0.25f}, {0.25f, 0.75f}, diamonds ? "diamond" : "money", kWhite);
    // Fills the same button as the price and coin. VideoRequired hides those two and shows this
    // play sign, so the button asks for either a payment or a video.
    Engine::UI::Image* video = GlyphImage("Video", buttonBack->sceneObject(), {0.05f, 0.2f}, {0.95f, 0.8f}, "play", kWhite);
    Engine::UI::Text* max = Text("Max", cell, {0.66f, 0.15f}, {0.97f, 0.85f}, 44, Palette::Darker(Palette::Gold, 0.5f), Engine::UI::TextAnchor::MiddleCenter);
    max->SetFontStyle(Engine::UI::FontStyle::Bold);
    Localise(max, "Main/Max");
    // VideoRequired appears three times, twice inverted: when true, the price and the coin go and
    // the play sign comes. IsMaxLevel overrides this by hiding the whole button and showing Max.
    Bind(cell, view,
         {pictureOf, TextOf(name, "Name"), TextOf(level, "DisplayLevel"), Fill(progress, "LevelProgress"), TextOf(desc, "Description"),
          Shown(buttonBack->sceneObject(), "IsMaxLevel", true), Usable(button, "ButtonInteractable"), TextOf(price, "Price"),
          Shown(price->sceneObject(), "VideoRequired", true), Shown(coin->sceneObject(), "VideoRequired", true),
          Shown(video->sceneObject(), "VideoRequired"), Shown(max->sceneObject(), "IsMaxLevel")});
    return view;
}

// The page component is the table's data source, and it holds the templates for both kinds of cell
// and for the header. The rows are therefore not laid out by a layout group as on the other pages.
MainGameTabBoosters* BuildBoostersPage(Engine::SceneObject* templates) {
    Engine::SceneObject* pageObject = Element("Boosters Page", templates, {0, 0}, {1, 1});
    auto* page = pageObject->AddComponent<MainGameTabBoosters>();
    page->paddingTop = 12;
    page->paddingBottom = 24;
    // A cell is 200 high, so a row of 212 leaves a gap of 12 with rowSpacing at 0. That matches
    // the spacing of 12 in the lists ScrollView lays out. If the cell's height changes, change
    // this and the maxed height below together.
    page->rowHeight = 212;
    page->rowHeightMaxUpraded = 212;
    page->rowSpacing = 0;
    page->scrollRect = ScrollView(pageObject, {0, 0}, {1, 1}, false);
    auto* table = page->scrollRect->sceneObject()->AddComponent<TableView>();
    // The table sits on the scroll object and the page on its parent, so the link between them has
    // to be set explicitly.
    table->dataSource = Engine::Ref<Engine::Object>(page);
    page->itemPrefab = BuildBoosterCell(templates, false);
    page->aspectItemPrefab = BuildBoosterCell(templates, true);
    // A template like the cells: it is kept under the templates, 70 units high, and has its own
    // reuse identifier.
    Engine::SceneObject* header = Element("Booster Header", templates, {0, 1}, {1, 1});
    RectOf(header)->SetSizeDelta({0.0f, 70.0f});
    page->header = header->AddComponent<BoosterHeader>();
    page->header->reuseIdentifier = "booster-header";
    Localise(Text("Text", header, {0.05f, 0}, {0.95f, 1}, 36, kSoftInk), "Main/Boosters");
    // Placed on the page itself, after the scroll view, so it draws over the list and does not
    // scroll with it. The Finished flag decides whether it shows.
    Engine::UI::Text* completed = Text("Completed", pageObject, {0.05f, 0.4f}, {0.95f, 0.6f}, 48, kSoftInk, Engine::UI::TextAnchor::MiddleCenter);
    Localise(completed, "Main/Boosters completed");
    Bind(pageObject, page, {Shown(completed->sceneObject(), "Finished")});
    return page;
}

// The right side of the row has four looks, chosen in two steps. IsMaxLevel picks For Sale or
// Bought; inside For Sale, BuyWithGem picks the money or the gem button, and inside Bought,
// IsSelected picks the select button or the tick. An unbought item with BuyWithGem set shows just
// the gem button.
LivingItemView* BuildLivingRow(Engine::SceneObject* templates) {
    Engine::SceneObject* row = Row("Living Row", templates, 150.0f);
    auto* view = row->AddComponent<LivingItemView>();
    Panel("Back", row, {0, 0}, {1, 1}, kRow, PopupBuilders::PanelSprite)->SetRaycastTarget(false);
    Engine::SceneObject* icon = Box("Icon", row, {0, 0.5f}, {100, 100}, {24, 0});
    BindableObjects::Register<LivingItem>();
    const DataBinder::BindingTarget pictureOf =
        PictureOf(GlyphImage("Glyph", icon, {0.0f, 0.0f}, {1.0f, 1.0f}, "home", kWhite), "Item");
    Engine::UI::Text* name = Text("Name", row, {0.15f, 0.5f}, {0.6f, 0.9f}, 36, kInk);
    // The plus sign is fixed text; the binding changes only whether it is visible.
    Engine::UI::Text* more = Text("More", row, {0.15f, 0.1f}, {0.6f, 0.45f}, 28, kRed);
    more->SetText("+");
    // Bought items show the select button or, once selected, the tick; unbought ones their price.
    Engine::SceneObject* forSale = Element("For Sale", row, {0, 0}, {1, 1});
    Engine::SceneObject* bought = Element("Bought", row, {0, 0}, {1, 1});
    // This button and the gem button below fill the same rectangle and call the same handler, so
    // the handler has to work out the currency from the view's own state. They can be pressed
    // under different flags, CanUpgrade and CanUpgradeGem.
    Engine::UI::Image* goldBack = Panel("Buy", forSale, {0.64f, 0.15f}, {0.97f, 0.85f}, kGreen, PopupBuilders::ButtonSprite);
    Engine::UI::Button* gold = ButtonOn(goldBack);
    gold->onClick.Bind(view, "OnUpgradePressed");
    GlyphImage("Coin", goldBack->sceneObject(), {0.05f, 0.25f}, {0.25f, 0.75f}, "money", kWhite);
    Engine::UI::Text* goldPrice = Text("Price", goldBack->sceneObject(), {0.25f, 0}, {0.95f, 1}, 36, kWhite, Engine::UI::TextAnchor::MiddleCenter);
    Engine::UI::Image* gemBack = Panel("Buy Gem", forSale, {0.64f, 0.15f}, {0.97f, 0.85f}, Palette::Diamond, PopupBuilders::ButtonSprite);
    Engine::UI::Button* gem = ButtonOn(gemBack);
    gem->onClick.Bind(view, "OnUpgradePressed");
    GlyphImage("Gem", gemBack->sceneObject(), {0.05f, 0.25f}, {0.25f, 0.75f}, "diamond", kWhite);
    Engine::UI::Text* gemPrice = Text("Price", gemBack->sceneObject(), {0.25f, 0}, {0.95f, 1}, 36, kWhite, Engine::UI::TextAnchor::MiddleCenter);
    Engine::UI::Image* selectBack = Panel("Select", bought, {0.64f, 0.15f}, {0.97f, 0.85f}, Palette::Career, PopupBuilders::ButtonSprite);
    ButtonOn(selectBack)->onClick.Bind(view, "OnSelectPressed");
    Localise(Text("Text", selectBack->sceneObject(), {0, 0}, {1, 1}, 34, kWhite, Engine::UI::TextAnchor::MiddleCenter), "Main/Select");
    // Centred where the select button is: 0.74 to 0.87 and 0.64 to 0.97 both have their middle at
    // 0.805, so the tick appears in the button's place without a sideways jump.
    Engine::UI::Image* tick = GlyphImage("Selected", bought, {0.74f, 0.2f}, {0.87f, 0.8f}, "check", Palette::Career);
    // The last binding scales the whole row and names no converter type, so
    // ScaleBasedOnSelectedEnv must itself supply a value that localScale accepts.
    Bind(row, view,
         {pictureOf, TextOf(name, "Name"), Shown(more->sceneObject(), "ShowMoreCurrency"), Shown(forSale, "IsMaxLevel", true),
          Shown(bought, "IsMaxLevel"), Shown(goldBack->sceneObject(), "BuyWithGem", true), Usable(gold, "CanUpgrade"),
          TextOf(goldPrice, "UpgradeCost"), Shown(gemBack->sceneObject(), "BuyWithGem"), Usable(gem, "CanUpgradeGem"),
          TextOf(gemPrice, "UpgradeCostGem"), Shown(selectBack->sceneObject(), "IsSelected", true),
          Shown(tick->sceneObject(), "IsSelected"), Target(row->transform(), "localScale", "ScaleBasedOnSelectedEnv")});
    return view;
}

// A card for a room still to be unlocked, used in the same list as the living rows but 200 high
// against their 150. The lock glyph has no binding: the card has no unlocked look of its own, so
// whether it is present at all is decided elsewhere.
LivingEnvView* BuildEnvCard(Engine::SceneObject* templates, RequirementView* chip) {
    Engine::SceneObject* card = Row("Room Card", templates, 200.0f);
    auto* view = card->AddComponent<LivingEnvView>();
    Panel("Back", card, {0, 0}, {1, 1}, {0.99f, 0.95f, 0.85f, 1.0f}, PopupBuilders::PanelSprite)->SetRaycastTarget(false);
    GlyphImage("Lock", card, {0.03f, 0.55f}, {0.1f, 0.9f}, "lock", kSoftInk);
    Engine::UI::Text* title = Text("Title", card, {0.12f, 0.55f}, {0.62f, 0.92f}, 40, kInk);
    Engine::SceneObject* requirements = Element("Requirements", card, {0.03f, 0.08f}, {0.62f, 0.48f});
    auto* chips = requirements->AddComponent<Engine::UI::HorizontalLayoutGroup>();
    chips->SetSpacing(10.0f);
    chips->SetChildControlWidth(false);
    chips->SetChildForceExpandWidth(false);
    // As in the generator row, the strip starts empty and the view gets the parent and the chip
    // template.
    view->requirementsParent = requirements->transform();
    view->requirementPrefab = chip;
    Engine::UI::Image* back = Panel("Unlock", card, {0.64f, 0.15f}, {0.97f, 0.85f}, kGreen, PopupBuilders::ButtonSprite);
    Engine::UI::Button* button = ButtonOn(back);
    button->onClick.Bind(view, "OnUpgradePressed");
    Localise(Text("Text", back->sceneObject(), {0, 0.5f}, {1, 0.95f}, 30, kWhite, Engine::UI::TextAnchor::MiddleCenter), "Common/Unlock");
    Engine::UI::Text* cost = Text("Cost", back->sceneObject(), {0, 0.05f}, {1, 0.5f}, 36, kWhite, Engine::UI::TextAnchor::MiddleCenter);
    // The button stays visible while the room cannot be unlocked; CanUnlock just makes it
    // unusable, so the cost can still be read.
    Bind(card, view, {TextOf(title, "Title"), TextOf(cost, "UnlockCost"), Usable(button, "CanUnlock")});
    return view;
}

// The page is split by height, with the list in the lower 86 percent and the room switch above it.
// On the 480 units the expanded panel leaves for pages, that is about 413 for the list and 67 for
// the switch.
MainGameTabLiving* BuildLivingPage(Engine::SceneObject* templates) {
    Engine::SceneObject* pageObject = Element("Living Page", templates, {0, 0}, {1, 1});
    auto* page = pageObject->AddComponent<MainGameTabLiving>();
    page->scrollRect = ScrollView(pageObject, {0, 0}, {1, 0.86f}, true);
    page->livingItemViewPrefab = BuildLivingRow(templates);
    // Makes a chip of its own, because BuildAspectPage does not hand its chip out. The templates
    // therefore hold two objects named Requirement, so do not look one up by name.
    page->livingEnvViewPrefab = BuildEnvCard(templates, BuildRequirementChip(templates));
    // The room switch above the list.
    Engine::SceneObject* bar = Element("Room Switch", pageObject, {0, 0.86f}, {1, 1});
    // The switch has a separate view from the page, so the title and the button are bound to it
    // and not to MainGameTabLiving.
    auto* switcher = bar->AddComponent<LivingEnvSwitcher>();
    Engine::UI::Text* room = Text("Room", bar, {0.05f, 0}, {0.6f, 1}, 38, kInk);
    Engine::UI::Image* back = Panel("Switch", bar, {0.64f, 0.12f}, {0.97f, 0.88f}, Palette::Career, PopupBuilders::ButtonSprite);
    ButtonOn(back)->onClick.Bind(switcher, "OnSwitchPressed");
    GlyphImage("Glyph", back->sceneObject(), {0.4f, 0.15f}, {0.6f, 0.85f}, "refresh", kWhite);
    // Passes world changes on to the switcher, whose title and availability depend on the current
    // world.
    auto* listener = bar->AddComponent<WorldSetListener>();
    listener->listener.Bind(Engine::Ref<Engine::Object>(switcher), "OnWorldChanged");
    Bind(bar, switcher, {TextOf(room, "ActiveEnvTitle"), Shown(back->sceneObject(), "SwitchAvailable")});
    return page;
}

// Builds one tab as a stack of three looks, off, on and locked, over a single hit area. The
// pointer component gets the three objects so that it can choose between them.
MainGameTabPointer* BuildTabButton(Engine::SceneObject* templates) {
    Engine::SceneObject* button = Element("Tab", templates, {0, 0}, {0, 1});
    RectOf(button)->SetSizeDelta({0.0f, 0.0f});
    auto* element = button->AddComponent<Engine::UI::LayoutElement>();
    // The tab has no width of its own and an equal flexible share, so five tabs divide the row
    // into fifths.
    element->SetFlexibleWidth(1.0f);
    // Transparent but hit by raycasts. The looks above it refuse them, so a press lands here
    // whichever look is showing.
    Engine::UI::Image* hit = Panel("Hit", button, {0, 0}, {1, 1}, {1, 1, 1, 0.0f});
    auto* pointer = button->AddComponent<MainGameTabPointer>();
    ButtonOn(hit)->onClick.Bind(pointer, "RequestSelect");
    Engine::UI::Image* off = Panel("Off", button, {0.04f, 0.08f}, {0.96f, 0.92f}, kTabOff, PopupBuilders::ButtonSprite);
    off->SetRaycastTarget(false);
    Engine::UI::Image* on = Panel("On", button, {0.04f, 0.08f}, {0.96f, 0.92f}, kTabOn, PopupBuilders::ButtonSprite);
    on->SetRaycastTarget(false);
    Engine::UI::Image* lockedLook = Panel("Locked", button, {0.04f, 0.08f}, {0.96f, 0.92f}, Palette::Locked, PopupBuilders::ButtonSprite);
    lockedLook->SetRaycastTarget(false);
    pointer->offState = off->sceneObject();
    pointer->onState = on->sceneObject();
    pointer->lockedState = lockedLook->sceneObject();
    // Both looks carry their own icon, white on the dark tab and dark on the yellow one, so a
    // change of icon has to reach both images. The question mark is there until a tab's own icon
    // is set.
    pointer->iconOff = GlyphImage("Icon", off->sceneObject(), {0.25f, 0.2f}, {0.75f, 0.8f}, "question-circle", kWhite);
    pointer->iconOn = GlyphImage("Icon", on->sceneObject(), {0.25f, 0.2f}, {0.75f, 0.8f}, "question-circle", kInk);
    // Made after the three looks so that the red dot stays on top of whichever is visible.
    Engine::SceneObject* dot = Box("Noti", button, {0.85f, 0.85f}, {36, 36});
    Panel("Dot", dot, {0, 0}, {1, 1}, kRed, PopupBuilders::CircleSprite)->SetRaycastTarget(false);
    pointer->noti = dot;
    auto* listener = button->AddComponent<WorldSetListener>();
    listener->listener.Bind(Engine::Ref<Engine::Object>(pointer), "OnWorldChanged");
    return pointer;
}

// Hangs from the canvas's top edge, 150 units high. The MainGameHeader added here is also what
// BuildMainScreen looks up later to feed the repeat button, so the header must be built first.
void BuildHeader(Engine::SceneObject* canvas) {
    Engine::SceneObject* header = Element("Header", canvas, {0, 1}, {1, 1});
    RectOf(header)->SetPivot({0.5f, 1.0f});
    RectOf(header)->SetSizeDelta({0.0f, 150.0f});
    Panel("Back", header, {0, 0}, {1, 1}, kBar)->SetRaycastTarget(false);
    // Under a notch the header steps down and a strip of its colour fills the notch's band; this
    // build runs as the Android phone, which has none, so the pad never applies and the strip
    // takes itself away.
    PopupBuilders::PadTopWhere(header, 88.0f, "iPhoneX");
    Engine::SceneObject* notchBand = Element("Notch", header, {0, 1}, {1, 1});
    // The pivot at the bottom edge, anchored to the header's top, makes the strip grow upwards.
    // Its 88 units must equal the pad given above, or a gap or an overlap would appear at the
    // notch.
    RectOf(notchBand)->SetPivot({0.5f, 0.0f});
    RectOf(notchBand)->SetSizeDelta({0.0f, 88.0f});
    Panel("Back", notchBand, {0, 0}, {1, 1}, kBar)->SetRaycastTarget(false);
    notchBand->AddComponent<iPhoneX>();
    // The strip shows exactly where the header's pad applies: a device handler on the header
    // raises the same condition on the first frame.
    auto* notchHandler = header->AddComponent<DeviceHandler>();
    // Has to name the same condition as the PadTopWhere call above; otherwise the strip and the
    // pad could disagree.
    notchHandler->condition = Padinator::ConditionInfo{false, "iPhoneX"};
    notchHandler->action.Bind(Engine::Ref<Engine::Object>(notchBand), "SetActive");
    auto* view = header->AddComponent<MainGameHeader>();
    Engine::SceneObject* gold = Element("Gold", header, {0.02f, 0.42f}, {0.42f, 0.96f});
    Panel("Back", gold, {0, 0}, {1, 1}, {0, 0, 0, 0.35f}, PopupBuilders::ButtonSprite)->SetRaycastTarget(false);
    // Despite its name this is the coin picture. The amount is the separate text below, and that
    // is what the binder fills. The gemText object further down follows the same pattern.
    GlyphImage("cashText", gold, {0.03f, 0.15f}, {0.17f, 0.85f}, "money", Palette::Gold);
    Engine::UI::Text* goldText = Text("Amount", gold, {0.2f, 0}, {0.97f, 1}, 48, kWhite);
    Engine::SceneObject* gems = Element("Diamonds", header, {0.60f, 0.42f}, {0.98f, 0.96f});
    Panel("Back", gems, {0, 0}, {1, 1}, {0, 0, 0, 0.35f}, PopupBuilders::ButtonSprite)->SetRaycastTarget(false);
    GlyphImage("gemText", gems, {0.03f, 0.15f}, {0.17f, 0.85f}, "diamond", Palette::Diamond);
    Engine::UI::Text* gemText = Text("Amount", gems, {0.2f, 0}, {0.97f, 1}, 48, kWhite);
    // Nothing in the game earns experience or levels: the header shows only what play changes.
    Engine::UI::Text* income = Text("Income", header, {0.03f, 0.04f}, {0.6f, 0.4f}, 34, Palette::Gold);
    // The handler here is OnWorldSet, while the other listeners in this code bind OnWorldChanged.
    auto* listener = header->AddComponent<WorldSetListener>();
    listener->listener.Bind(Engine::Ref<Engine::Object>(view), "OnWorldSet");
    Bind(header, view,
         {TextOf(goldText, "DisplayGold"), TextOf(gemText, "DisplayDiamond"), TextOf(income, "IncomePerSecond", "+{0}/s")});
    static_cast<void>(Target);
}

}  // namespace

// Builds from the outside in: header, tab panel with its container, bars and page area, then the
// templates, and finally the world listener. The returned component holds the references needed to
// fill the tabs; no tab or page is created here beyond the templates.
MainGameTabs* BuildMainScreen(Engine::SceneObject* canvas) {
    // Comes first because the panels below refer to shared sprites, such as the button and panel
    // shapes, by name.
    PopupBuilders::EnsureSprites();
    // The tab icons the content names.
    for (const char* glyph : {"heart", "briefcase", "users", "rocket", "home", "lock"}) Icon(glyph);
    BuildHeader(canvas);

    // Covers the whole canvas and has no picture. The visible part is the container inside it,
    // which is why the locators can mark the screen's edges from here.
    Engine::SceneObject* panelObject = Element("Bottom Panel", canvas, {0, 0}, {1, 1});
    auto* panel = panelObject->AddComponent<MainGameTabs>();
    panel->tabTypes = {MainGameTabs::TabType::Health, MainGameTabs::TabType::Career, MainGameTabs::TabType::Social,
                       MainGameTabs::TabType::Living, MainGameTabs::TabType::Upgrade};
    // Must match the height of 700 given to the container below, since the panel starts out
    // expanded.
    panel->expandedHeight = 700.0f;
    // Collapsed, the tabs and the bar with the collapse arrow stay: the arrow expands it again.
    panel->collapsedHeight = 220.0f;
    panel->screenBottomLocator = Element("Screen Bottom", panelObject, {0, 0}, {1, 0})->transform();
    panel->screenTopLocator = Element("Screen Top", panelObject, {0, 1}, {1, 1})->transform();

    Engine::SceneObject* container = Element("Container", panelObject, {0, 0}, {1, 0});
    // With the pivot on the bottom edge, a change of height moves only the top edge, so the panel
    // slides open and shut from the foot of the screen.
    RectOf(container)->SetPivot({0.5f, 0.0f});
    RectOf(container)->SetSizeDelta({0.0f, 700.0f});
    panel->container = RectOf(container);
    // Keeps its raycast target, unlike the other backs in the container, so touches on bare parts
    // of the panel are caught and a drag can reach the expander on the container.
    Panel("Back", container, {0, 0}, {1, 1}, kPanelBack)->SetRaycastTarget(true);
    container->AddComponent<TabPanelDragExpander>()->panel = panel;
    // Tied to the container's top edge, so its position follows the panel's current height.
    panel->topLocator = Element("Top", container, {0, 1}, {1, 1})->transform();

    Engine::SceneObject* tabRow = Element("Tab Row", container, {0, 1}, {1, 1});
    RectOf(tabRow)->SetPivot({0.5f, 1.0f});
    RectOf(tabRow)->SetSizeDelta({0.0f, 140.0f});
    Panel("Back", tabRow, {0, 0}, {1, 1}, kBar)->SetRaycastTarget(false);
    Engine::SceneObject* tabs = Element("Tabs", tabRow, {0, 0}, {1, 1});
    auto* tabsLayout = tabs->AddComponent<Engine::UI::HorizontalLayoutGroup>();
    // The layout sets the tabs' widths and heights, which the tab template relies on, since its
    // own size delta is zero.
    tabsLayout->SetChildControlWidth(true);
    tabsLayout->SetChildControlHeight(true);
    tabsLayout->SetChildForceExpandWidth(true);
    panel->tabPointersParent = tabs->transform();

    // The bar under the tabs: collapse button, the page's description, the repeat button.
    Engine::SceneObject* bar = Element("Description Bar", container, {0, 1}, {1, 1});
    RectOf(bar)->SetPivot({0.5f, 1.0f});
    RectOf(bar)->SetSizeDelta({0.0f, 80.0f});
    // Starts 140 below the container's top, right under the tab row. With its height of 80 the two
    // end at 220, the figure used for the collapsed height and for the page area's offset.
    RectOf(bar)->SetAnchoredPosition({0.0f, -140.0f});
    Engine::UI::Image* collapseBack = Panel("Collapse", bar, {0.01f, 0.08f}, {0.13f, 0.92f}, kTabOff, PopupBuilders::ButtonSprite);
    ButtonOn(collapseBack)->onClick.Bind(panel, "ToggleContainerCollapse");
    Engine::SceneObject* arrow = Box("Arrow", collapseBack->sceneObject(), {0.5f, 0.5f}, {50, 50});
    Panel("Glyph", arrow, {0, 0}, {1, 1}, kWhite)->SetSprite(Icon("arrow-up"));
    // The glyph points up, so half a turn makes it point down while the panel is open. The turn is
    // on the holder, which the panel gets as collapseBtnIcon.
    RectOf(arrow)->SetLocalEulerAngles({0.0f, 0.0f, 180.0f});
    panel->collapseBtnIcon = arrow->transform();
    Engine::UI::Text* desc = Text("Description", bar, {0.15f, 0}, {0.8f, 1}, 34, kInk, Engine::UI::TextAnchor::MiddleCenter);
    Engine::UI::Image* repeatsBack = Panel("Repeats", bar, {0.82f, 0.08f}, {0.99f, 0.92f}, Palette::Career, PopupBuilders::ButtonSprite);
    ButtonOn(repeatsBack)->onClick.Bind(panel, "OnUpgradeRepeatsPressed");
    Engine::UI::Text* repeats = Text("Text", repeatsBack->sceneObject(), {0, 0}, {1, 1}, 38, kWhite, Engine::UI::TextAnchor::MiddleCenter);
    // The button has two sources: the panel's binder decides whether it shows, and the header's
    // binder supplies its number.
    panel->repeatsGroup = repeatsBack->sceneObject();

    // The page area and the locked panel over it.
    Engine::SceneObject* pages = Element("Pages", container, {0, 0}, {1, 1});
    // Leaves out the 220 units of tabs and bar: at full height the pages get 700 - 220 = 480, and
    // collapsed they get 220 - 220 = 0, so nothing of them remains visible.
    RectOf(pages)->SetOffsetMax({0.0f, -220.0f});
    pages->AddComponent<Engine::UI::CanvasGroup>();
    // Ties the pages' alpha to a named channel. The locked panel's affector below uses the same
    // channel, which lets it fade the pages without a direct reference to them.
    pages->AddComponent<CanvasGroupAlphaAffectee>()->channel = CanvasGroupAlphaChannel::HiddenByLockedTab;
    panel->tabContentsParent = pages->transform();
    // Same area as the pages and made after them, so it draws on top.
    Engine::SceneObject* lockedObject = Element("Locked Panel", container, {0, 0}, {1, 1});
    RectOf(lockedObject)->SetOffsetMax({0.0f, -220.0f});
    auto* locked = lockedObject->AddComponent<MainGameTabLocked>();
    panel->lockedPanel = locked;
    // The visible parts sit on a child so that they can be hidden on their own. Were the Visible
    // flag to switch off the locked object itself, its binder would go to sleep with it and could
    // not bring it back.
    Engine::SceneObject* lockedLook = Element("Look", lockedObject, {0, 0}, {1, 1});
    Engine::UI::Text* ribbon = Text("Ribbon", lockedLook, {0.1f, 0.75f}, {0.9f, 0.95f}, 56, kInk, Engine::UI::TextAnchor::MiddleCenter);
    GlyphImage("Icon", lockedLook, {0.4f, 0.42f}, {0.6f, 0.72f}, "lock", kSoftInk);
    Engine::UI::Image* unlockBack = Panel("Unlock", lockedLook, {0.2f, 0.1f}, {0.8f, 0.36f}, kGreen, PopupBuilders::ButtonSprite);
    Engine::UI::Button* unlock = ButtonOn(unlockBack);
    unlock->onClick.Bind(locked, "OnUnlockPressed");
    Engine::UI::Text* bottom = Text("Text", unlockBack->sceneObject(), {0, 0.5f}, {1, 0.95f}, 40, kWhite, Engine::UI::TextAnchor::MiddleCenter);
    Engine::UI::Text* cost = Text("Cost", unlockBack->sceneObject(), {0, 0.05f}, {1, 0.5f}, 44, kWhite, Engine::UI::TextAnchor::MiddleCenter);
    auto* affector = lockedObject->AddComponent<CanvasGroupAlphaAffector>();
    // Must name the same channel as the affectee on the pages, or the fade would not reach them.
    affector->channel = CanvasGroupAlphaChannel::HiddenByLockedTab;
    // Two effects work together here: Visible shows the lock and its button, and
    // HideOtherCanvasFloat goes through the affector to the alpha of the pages underneath.
    Bind(lockedObject, locked,
         {Shown(lockedLook, "Visible"), Target(affector, "Affect", "HideOtherCanvasFloat", Type::Float),
          TextOf(ribbon, "RibbonLabel"), TextOf(bottom, "BottomText"), TextOf(cost, "UnlockCost"), Usable(unlock, "Unlockable")});

    Bind(panelObject, panel, {TextOf(desc, "CurrentTabDesc"), Shown(repeatsBack->sceneObject(), "TabHasRepeatsGroup")},
         DataBinder::FlagAll);
    // Passing true includes inactive objects in the search, so the header is found even if it is
    // switched off. The search relies on BuildHeader having run on this canvas.
    auto* header = canvas->GetComponentInChildren<MainGameHeader>(true);
    // This binder lives under the repeat button, so it sleeps while the button is hidden and binds
    // again, with the current number, when the button returns.
    Bind(repeatsBack->sceneObject(), header, {TextOf(repeats, "UpgradeRepeats", "x{0}")});

    // Given a RectTransform because the templates anchor themselves to their parent's rectangle.
    Engine::SceneObject* templates = Engine::SceneObject::CreateWithTransform<Engine::UI::RectTransform>("Templates", canvas->transform());
    // Switched off before anything is built inside, so the views, listeners and binders made below
    // do not wake. Bind's own SetActive(true) has no effect here until a copy is placed under an
    // active parent.
    templates->SetActive(false);
    // One button template and three page templates serve five tab types, so a change to a template
    // can show in more than one tab.
    panel->tabPointerPrefab = BuildTabButton(templates);
    panel->tabAspectPrefab = BuildAspectPage(templates);
    panel->tabBoostersPrefab = BuildBoostersPage(templates);
    panel->tabLivingPrefab = BuildLivingPage(templates);

    Engine::SceneObject* listenerObject = Engine::SceneObject::Create("Tabs World Listener", panelObject->transform());
    // Off while it is wired, for the same reason as in Bind: the listener should not wake before
    // it has its handler. It comes after the templates so that the panel already has them if
    // OnWorldChanged arrives as soon as the listener wakes.
    listenerObject->SetActive(false);
    auto* listener = listenerObject->AddComponent<WorldSetListener>();
    listener->listener.Bind(Engine::Ref<Engine::Object>(panel), "OnWorldChanged");
    listenerObject->SetActive(true);
    return panel;
}

}  // namespace MainScreenBuilders
