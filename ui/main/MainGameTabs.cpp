/*
 * Builds the tab buttons and pages, routes presses to a selection and drives the collapsing
 * container. PreInit instantiates a button and page per entry of tabTypes and starts following the
 * room controller. A press on an unlocked room tab asks for the room and lets the room change come
 * back to select the tab; other presses select directly. SelectTab publishes the selection, from
 * which the description, the repeats group and the locked panel follow. Changes of container
 * height pass through SetContainerHeight, which also updates the shared camera value and the
 * pages' visibility.
 */
#include "ui/main/MainGameTabs.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "economy/world/UniverseController.h"
#include "economy/world/World.h"
#include "economy/world/WorldPersistentData.h"
#include "economy/items/Aspect.h"
#include "foundation/binding/BindableObjects.h"
#include "platform/runtime/Reflection.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"
#include "presentation/rooms/AbstractRoom.h"
#include "presentation/world/RoomController.h"
#include "presentation/world/VisualWorld.h"
#include "services/ads/Mediation.h"
#include "ui/main/MainGameTabContent.h"
#include "ui/main/MainGameTabLocked.h"
#include "ui/main/MainGameTabPointer.h"
#include "ui/main/MainScreenSounds.h"
#include "ui/main/UIViewsController.h"

ENGINE_REFLECT(MainGameTabs) {
    reflect.Base<TabGroup>();
    reflect.Implements<IDataProvider>();
    reflect.Implements<IUIViewBase>();
    ENGINE_FIELD(expandedHeight);
    ENGINE_FIELD(collapsedHeight);
    ENGINE_PROPERTY(CurrentTabDesc);
    ENGINE_PROPERTY(TabHasRepeatsGroup);
    reflect.Property("ContainerCollapsed", &MainGameTabs::IsContainerCollapsed);
    ENGINE_PROPERTY(ContainerHeight, SetContainerHeight);
    reflect.Property("SelectedTabPointer", &MainGameTabs::SelectedPointer);
    ENGINE_METHOD(ToggleContainerCollapse);
    ENGINE_METHOD(OnUpgradeRepeatsPressed);
    ENGINE_METHOD(BindTabSwitch);
    ENGINE_METHOD(OnWorldChanged);
}

namespace {
// One value shared by all panels, held by pointer so that the static state reset can drop it.
std::unique_ptr<Tolvane::EventedFloat>& BottomY() {
    static std::unique_ptr<Tolvane::EventedFloat> value;
    return value;
}

using CollapseId = std::pair<const MainGameTabs*, const char*>;

// Tells which tabs have a room behind them and are therefore selected through the room controller.
bool IsRoomType(MainGameTabs::TabType type) {
    switch (type) {
        case MainGameTabs::TabType::Health:
        case MainGameTabs::TabType::Career:
        case MainGameTabs::TabType::Social:
        case MainGameTabs::TabType::Living: return true;
        default: return false;
    }
}

RoomController* Rooms() {
    UniverseController* controller = UniverseController::Current();
    ::VisualWorld* visual = controller ? controller->visualWorld() : nullptr;
    return visual ? visual->rooms() : nullptr;
}

// Holds the panel by reference wrapper rather than raw pointer, so a tween step after the panel
// has gone does nothing.
struct HeightSetter {
    Engine::Ref<MainGameTabs> panel;
    void operator()(const float& height) const {
        if (MainGameTabs* self = panel.Get()) self->SetContainerHeight(height);
    }
};
}  // namespace

// Created at 0 on first use. The reset in staticState destroys the object, so a reference obtained
// here must not be kept across it.
Tolvane::EventedFloat& MainGameTabs::DesiredCamBottomY() {
    auto& value = BottomY();
    if (!value) value = std::make_unique<Tolvane::EventedFloat>(0.0f);
    return *value;
}

const Engine::StaticState MainGameTabs::staticState{"MainGameTabs", [] { BottomY().reset(); }};

MainGameTabs::MainGameTabs() = default;

// Copies the configuration and collapse flag but not the selection, followed room controller or
// described pages, so a copy has no subscriptions until its own PreInit.
MainGameTabs::MainGameTabs(const MainGameTabs& other)
    : TabGroup(other),
      screenBottomLocator(other.screenBottomLocator),
      screenTopLocator(other.screenTopLocator),
      topLocator(other.topLocator),
      container(other.container),
      expandedHeight(other.expandedHeight),
      collapsedHeight(other.collapsedHeight),
      collapseBtnIcon(other.collapseBtnIcon),
      lockedPanel(other.lockedPanel),
      repeatsGroup(other.repeatsGroup),
      tabTypes(other.tabTypes),
      tabPointersParent(other.tabPointersParent),
      tabPointerPrefab(other.tabPointerPrefab),
      tabContentsParent(other.tabContentsParent),
      tabLivingPrefab(other.tabLivingPrefab),
      tabAspectPrefab(other.tabAspectPrefab),
      tabBoostersPrefab(other.tabBoostersPrefab),
      ContainerCollapsed(other.ContainerCollapsed) {}

MainGameTabs::~MainGameTabs() { StopFollowing(); }

void MainGameTabs::OnDestroy() {
    StopFollowing();
    // Both the height and the arrow tween carry this id, so one call stops the pair.
    Engine::Tween::Tweens::Kill(Engine::Tween::TweenId(CollapseId{this, "containerCollapse"}), false);
}

// Undoes the subscriptions made in PreInit. References that no longer resolve are skipped, and the
// emptied members make a repeated call harmless.
void MainGameTabs::StopFollowing() {
    if (RoomController* rooms = followedRooms.Get()) rooms->onRoomChanged.Remove<&MainGameTabs::VisualWorld_onRoomChanged>(this);
    followedRooms = {};
    for (const auto& page : describedPages) {
        if (MainGameTabContent* content = page.Get()) content->onDescChanged.Remove<&MainGameTabs::BindTabDesc>(this);
    }
    describedPages.clear();
}

UIViewsController* MainGameTabs::Controller() {
    // Looked up among the parents on first need and then kept, unless SetController has already
    // supplied one.
    if (!_controller) _controller = Engine::Ref<UIViewsController>(GetComponentInParent<UIViewsController>(true));
    return _controller.Get();
}

VisualWorld* MainGameTabs::VisualWorld() {
    UniverseController* controller = UniverseController::Current();
    return controller ? controller->visualWorld() : nullptr;
}

void MainGameTabs::SetController(UIViewsController* controller) { _controller = Engine::Ref<UIViewsController>(controller); }

void MainGameTabs::PreInit() {
    // The old pages must be left before the loop below destroys them.
    StopFollowing();
    for (Engine::Transform* parent : {tabPointersParent.Get(), tabContentsParent.Get()}) {
        if (!parent) continue;
        // Runs from the last child down so that the remaining indices stay valid.
        for (int i = static_cast<int>(parent->childCount()) - 1; i >= 0; --i) {
            Engine::Object::DestroyImmediate(parent->GetChild(i)->sceneObject());
        }
    }
    for (TabType type : tabTypes) {
        MainGameTabPointer* pointer = nullptr;
        if (tabPointerPrefab) {
            pointer = Engine::Object::Instantiate(*tabPointerPrefab.Get(), tabPointersParent.Get());
            pointer->TabType = type;
        }
        MainGameTabContent* prefab = type == TabType::Living    ? tabLivingPrefab.Get()
                                     : type == TabType::Upgrade ? tabBoostersPrefab.Get()
                                                                : tabAspectPrefab.Get();
        // A missing Living or Upgrade prefab falls back to the aspect page; if that is missing
        // too, the button gets a null page.
        if (!prefab) prefab = tabAspectPrefab.Get();
        MainGameTabContent* page = nullptr;
        if (prefab) {
            page = Engine::Object::Instantiate(*prefab, tabContentsParent.Get());
            page->TabType = type;
            // Pages start hidden, so that instantiating them does not show several at once.
            page->Hide();
            page->onDescChanged.Remove<&MainGameTabs::BindTabDesc>(this);
            page->onDescChanged.Add<&MainGameTabs::BindTabDesc>(this);
            describedPages.emplace_back(page);
        }
        if (pointer) pointer->SetTargetContent(page);
    }
    RefreshTabPointers();
    InitTabs();
    // If there is no room controller at this point, room changes are not followed until PreInit
    // runs again.
    if (RoomController* rooms = Rooms()) {
        rooms->onRoomChanged.Remove<&MainGameTabs::VisualWorld_onRoomChanged>(this);
        rooms->onRoomChanged.Add<&MainGameTabs::VisualWorld_onRoomChanged>(this);
        followedRooms = Engine::Ref<RoomController>(rooms);
    }
}

// Three routes: a locked target is selected directly, an unlocked room tab goes through
// SelectRoom, and any other tab is selected directly. For Career, SelectRoom changes the room and
// VisualWorld_onRoomChanged then calls SelectTab.
void MainGameTabs::OnTabPointerRequestSelect(TabPointer* pointer) {
    auto* tab = dynamic_cast<MainGameTabPointer*>(pointer);
    if (!tab) return;
    // A tab pressed on the collapsed panel opens the panel: its page is what the player asked for.
    if (ContainerCollapsed) SetContainerCollapse(false, false);
    // A locked tab is selected without touching the room, so the locked panel can offer it while
    // the room stays as it was. The early return also skips the interstitial trigger.
    if (tab->Target() && !tab->IsUnlocked()) {
        SelectTab(tab);
        return;
    }
    if (IsRoomType(tab->TabType)) {
        // The cast relies on TabType and RoomType sharing their numbers, as does the comparison in
        // VisualWorld_onRoomChanged. Without a room controller the press selects nothing.
        if (RoomController* rooms = Rooms()) rooms->SelectRoom(static_cast<RoomType>(tab->TabType), true);
    } else {
        SelectTab(tab);
    }
    Mediation::TriggerInterstitialEvent(nullptr);
}

void MainGameTabs::SelectTab(TabPointer* pointer) {
    TabGroup::SelectTab(pointer);
    auto* tab = dynamic_cast<MainGameTabPointer*>(pointer);
    // Must be set before the raises below, because the description and the repeats group are read
    // through SelectedPage.
    SelectedTabPointer.SetValue(Engine::Ref<MainGameTabPointer>(tab));
    if (MainGameTabLocked* locked = lockedPanel.Get()) {
        // The aspect is taken from the button's target at the moment of selection. Living and
        // Upgrade targets are not aspects, so the cast gives null and the locked panel hides.
        locked->SetAspect(tab ? dynamic_cast<::Aspect*>(tab->TargetObject()) : nullptr);
    }
    // The flags follow the order in BindingFilters: 2 is "tabDesc" and 4 is "tabSwitch".
    Raise(2);
    Raise(4);
}

// Calls SelectTab rather than the press handler, so a room change does not request the room again.
// A room without a matching tab leaves the selection as it is.
void MainGameTabs::VisualWorld_onRoomChanged(AbstractRoom* room) {
    if (!room) return;
    for (TabPointer* pointer : TabPointers()) {
        auto* tab = dynamic_cast<MainGameTabPointer*>(pointer);
        if (tab && static_cast<std::int32_t>(tab->TabType) == static_cast<std::int32_t>(room->roomType())) {
            SelectTab(tab);
            return;
        }
    }
}

void MainGameTabs::OnWorldChanged(Vesk::World* world) {
    // The other world opens on its pages, never on a panel left collapsed in this one.
    if (ContainerCollapsed) SetContainerCollapse(false, true);
    for (TabPointer* pointer : TabPointers()) {
        // Tells the pages only; the buttons have an OnWorldChanged of their own, which this loop
        // does not call.
        if (auto* page = dynamic_cast<MainGameTabContent*>(pointer->TargetContent())) page->OnWorldChanged(world);
    }
}

MainGameTabPointer* MainGameTabs::SelectedPointer() const { return SelectedTabPointer.value().Get(); }

MainGameTabContent* MainGameTabs::SelectedPage() const {
    MainGameTabPointer* pointer = SelectedPointer();
    return pointer ? dynamic_cast<MainGameTabContent*>(pointer->TargetContent()) : nullptr;
}

std::string MainGameTabs::CurrentTabDesc() {
    MainGameTabContent* page = SelectedPage();
    return page ? page->GetTabDesc() : std::string();
}

// True just for aspect pages; with no page selected it is false.
bool MainGameTabs::TabHasRepeatsGroup() {
    MainGameTabContent* page = SelectedPage();
    if (!page) return false;
    const TabType type = page->TabType;
    return type != TabType::Living && type != TabType::Upgrade && type != TabType::None;
}

float MainGameTabs::ContainerHeight() const {
    const Engine::UI::RectTransform* rect = container.Get();
    return rect ? rect->rect().height : 0.0f;
}

// The common path for immediate and animated changes; setting the rect directly would leave the
// camera value and page visibility behind.
void MainGameTabs::SetContainerHeight(float height) {
    if (Engine::UI::RectTransform* rect = container.Get()) rect->SetSizeWithCurrentAnchors(Engine::UI::RectAxis::Vertical, height);
    OnContainerHeightChanged();
}

// The flag changes at once, before any animation, so a second toggle during a slide reverses it.
// The running tweens are killed where they stand: with heights of 100 and 600, a reversal at 350
// heads back from 350 instead of jumping.
void MainGameTabs::SetContainerCollapse(bool collapsed, bool immediate) {
    ContainerCollapsed = collapsed;
    const float target = collapsed ? collapsedHeight : expandedHeight;
    const float angle = collapsed ? 0.0f : 180.0f;
    const Engine::Tween::TweenId id(CollapseId{this, "containerCollapse"});
    Engine::Tween::Tweens::Kill(id, false);
    if (immediate) {
        SetContainerHeight(target);
        if (Engine::Transform* arrow = collapseBtnIcon.Get()) arrow->SetLocalEulerAngles({0.0f, 0.0f, angle});
        return;
    }
    Engine::Ref<MainGameTabs> self(this);
    Engine::Tween::Tweens::To<float>([self] { return self ? self->ContainerHeight() : 0.0f; }, HeightSetter{self},
                                     target, 0.35f)
        .SetId(id)
        .SetTarget(this);
    if (Engine::Transform* arrow = collapseBtnIcon.Get()) {
        Engine::Tween::LocalRotate(*arrow, {0.0f, 0.0f, angle}, 0.35f, Engine::Tween::RotateMode::Fast).SetId(id);
    }
}

void MainGameTabs::ToggleContainerCollapse() {
    SetContainerCollapse(!ContainerCollapsed, false);
    MainScreenSounds::Button();
}

// Places topLocator between the screen's bottom and top as a fraction from 0 to 1, measured in
// this panel's local space. With the bottom at -500, the top at 500 and the locator at -100, the
// result is 400 / 1000 = 0.4. A missing locator counts as 0.
void MainGameTabs::OnContainerHeightChanged() {
    Engine::Transform* own = transform();
    const auto local = [own](const Engine::Ref<Engine::Transform>& locator) {
        return locator ? own->InverseTransformPoint(locator->position()).y : 0.0f;
    };
    const float b = local(screenBottomLocator);
    const float t = local(screenTopLocator);
    const float p = local(topLocator);
    float value = 0.0f;
    // Equal ends, as when both screen locators are missing, would divide by zero; the value then
    // stays 0.
    if (t != b) {
        const float v = (p - b) / (t - b);
        value = v < 0.0f ? 0.0f : std::min(v, 1.0f);
    }
    DesiredCamBottomY().SetValue(value);

    Engine::Transform* pages = tabContentsParent.Get();
    if (!pages) return;
    // Pages are hidden only at exactly collapsedHeight, so they stay visible while the panel
    // slides shut and reappear with the first step of opening.
    const bool show = ContainerHeight() != collapsedHeight;
    // This method runs on every animation step; returning when nothing changed keeps the page from
    // being notified each time.
    if (pages->sceneObject()->activeSelf() == show) return;
    pages->sceneObject()->SetActive(show);
    // Comes after SetActive so that the page reacts with its parent already in the new state.
    if (MainGameTabContent* page = SelectedPage()) page->OnContainerActiveChanged();
}

void MainGameTabs::OnUpgradeRepeatsPressed() {
    if (Vesk::World* world = Vesk::World::Current()) {
        if (WorldPersistentData* data = world->PersistentData()) data->SwitchUpgradeRepeats();
    }
    MainScreenSounds::Button();
}

Engine::Any MainGameTabs::GetData() { return BindableObjects::Box(this); }

const std::vector<std::string>& MainGameTabs::BindingFilters() const {
    // The position gives the flag bit: 1, 2 and 4 in this order. Reordering the names would break
    // the numbers passed to Raise.
    static const std::vector<std::string> filters{"default", "tabDesc", "tabSwitch"};
    return filters;
}

void MainGameTabs::Raise(std::int32_t flags) { OnDataChangedEvent.Invoke(this, flags, BindableObjects::Box(this)); }
