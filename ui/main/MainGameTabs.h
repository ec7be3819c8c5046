#pragma once
// MainGameTabs: the bottom tab panel of the main screen: a row of tab buttons (one per entry of
// tabTypes) above a collapsible container showing one page per tab.
//
// - PreInit(): the buttons and pages are made once from their templates (old children of both
//   parents destroyed at once, last first); each page is hidden and its onDescChanged re-reads the
//   description; then the pages get Init() and the buttons are deselected; the panel follows the
//   room controller's room changes. Handlers the panel adds to the room controller and to its
//   pages are removed when it is destroyed.
// - A button press (OnTabPointerRequestSelect): a locked target's tab is selected directly and
//   nothing else happens; otherwise a room type selects its room (the room change selects the
//   tab) and Upgrade selects its tab; each such press is one interstitial opportunity. A press
//   while the container is collapsed expands it first (animated); so does a world change (at
//   once), and an upward drag on the panel (TabPanelDragExpander): a collapsed panel never stays
//   out of reach.
// - SelectTab: the base selection, SelectedTabPointer, the locked panel's aspect, then the change
//   event with "tabDesc" (2) and "tabSwitch" (4).
// - SetContainerCollapse(collapsed, immediate): the container's height goes to collapsedHeight or
//   expandedHeight (and the arrow to 0 or 180 degrees), at once or over 0.35 s of scaled time;
//   both tweens carry the id (panel, "containerCollapse") and a new call kills them uncompleted.
//   Every height change runs OnContainerHeightChanged: DesiredCamBottomY becomes the panel top's
//   place between the screen's bottom and top locators (0 .. 1), and the pages are shown exactly
//   while the height differs from collapsedHeight.
// - DesiredCamBottomY(): one evented float for the process (the room cameras read it), made on
//   first use at 0; every set notifies, also with an equal value.
// As a data provider: filters "default", "tabDesc", "tabSwitch"; data is the panel itself.
// Main thread only.
#include <cstdint>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "foundation/binding/IDataProvider.h"
#include "foundation/events/EventedValue.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/runtime/GlobalState.h"
#include "platform/ui/RectTransform.h"
#include "ui/main/IUIViewBase.h"
#include "ui/main/TabGroup.h"

namespace Vesk {
class World;
}
class AbstractRoom;
class MainGameTabContent;
class MainGameTabLocked;
class MainGameTabPointer;
class RoomController;

class MainGameTabs : public TabGroup, public IUIViewBase, public IDataProvider {
public:
    enum class TabType : std::int32_t { None = 0, Health = 100, Career = 200, Social = 300, Living = 999, Upgrade = 1337 };

    MainGameTabs();
    MainGameTabs(const MainGameTabs& other);
    ~MainGameTabs() override;

    Engine::Ref<Engine::Transform> screenBottomLocator;
    Engine::Ref<Engine::Transform> screenTopLocator;
    Engine::Ref<Engine::Transform> topLocator;
    Engine::Ref<Engine::UI::RectTransform> container;
    float expandedHeight = 700.0f;
    float collapsedHeight = 140.0f;
    Engine::Ref<Engine::Transform> collapseBtnIcon;
    Engine::Ref<MainGameTabLocked> lockedPanel;
    Engine::Ref<Engine::SceneObject> repeatsGroup;
    std::vector<TabType> tabTypes;
    Engine::Ref<Engine::Transform> tabPointersParent;
    Engine::Ref<MainGameTabPointer> tabPointerPrefab;
    Engine::Ref<Engine::Transform> tabContentsParent;
    // Page templates by kind (the living page, the aspect page, the boosters page).
    Engine::Ref<MainGameTabContent> tabLivingPrefab;
    Engine::Ref<MainGameTabContent> tabAspectPrefab;
    Engine::Ref<MainGameTabContent> tabBoostersPrefab;

    bool ContainerCollapsed = false;
    Tolvane::EventedValue<Engine::Ref<MainGameTabPointer>> SelectedTabPointer;
    DataChangedEvent OnDataChangedEvent;

    static Tolvane::EventedFloat& DesiredCamBottomY();
    // Joins the process-wide registry, whose clear gives the statics their start values back.
    static const Engine::StaticState staticState;

    // TabGroup.
    void OnTabPointerRequestSelect(TabPointer* pointer) override;
    void SelectTab(TabPointer* pointer) override;
    using TabGroup::SelectTab;

    // IUIViewBase.
    UIViewsController* Controller() override;
    ::VisualWorld* VisualWorld() override;
    void SetController(UIViewsController* controller) override;
    void PreInit() override;
    void Init() override {}

    // IDataProvider.
    void AddOnDataChangedEvent(const DataChangedHandler& handler) override { OnDataChangedEvent.Add(handler); }
    void RemoveOnDataChangedEvent(const DataChangedHandler& handler) override { OnDataChangedEvent.Remove(handler); }
    std::optional<std::type_index> GetDataType() override { return std::type_index(typeid(MainGameTabs)); }
    Engine::Any GetData() override;
    const std::vector<std::string>& BindingFilters() const override;

    // Bound values.
    std::string CurrentTabDesc();
    bool TabHasRepeatsGroup();
    bool IsContainerCollapsed() const { return ContainerCollapsed; }
    float ContainerHeight() const;
    void SetContainerHeight(float height);
    MainGameTabPointer* SelectedPointer() const;
    MainGameTabContent* SelectedPage() const;

    // Scene-bound operations.
    void ToggleContainerCollapse();
    void SetContainerCollapse(bool collapsed, bool immediate);
    void OnUpgradeRepeatsPressed();
    void BindTabSwitch() { Raise(4); }
    void BindTabDesc() { Raise(2); }
    void OnWorldChanged(Vesk::World* world);
    void OnContainerHeightChanged();

protected:
    void OnDestroy() override;

private:
    void Raise(std::int32_t flags);
    void VisualWorld_onRoomChanged(AbstractRoom* room);
    void StopFollowing();

    Engine::Ref<UIViewsController> _controller;
    Engine::Ref<RoomController> followedRooms;
    std::vector<Engine::Ref<MainGameTabContent>> describedPages;
};
