/*
 * Implements a tab strip in which a group finds its buttons, gives each selected button's page its
 * turn on screen and reports the choice. A press travels from the button to the group among its
 * parents and ends in SelectTab, which switches the old page off before the new one goes on. Call
 * InitTabs before the first selection, since it also hides pages and clears selections.
 */
#include "ui/main/TabGroup.h"

#include "platform/core/SceneObject.h"
#include "platform/runtime/Reflection.h"

ENGINE_REFLECT(TabGroup) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_FIELD(includeInactiveTabs);
}
ENGINE_REFLECT(TabPointer) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_METHOD(RequestSelect);
}
ENGINE_REFLECT(TabContent) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_METHOD(Show);
    ENGINE_METHOD(Hide);
}

// Buttons added after the first lookup stay unknown until RefreshTabPointers; destroyed ones drop
// out here because their references resolve to null.
std::vector<TabPointer*> TabGroup::TabPointers() {
    if (!pointersFound) {
        _tabPointers.clear();
        for (TabPointer* pointer : GetComponentsInChildren<TabPointer>(includeInactiveTabs)) _tabPointers.emplace_back(pointer);
        pointersFound = true;
    }
    std::vector<TabPointer*> live;
    for (const auto& ref : _tabPointers) {
        if (TabPointer* pointer = ref.Get()) live.push_back(pointer);
    }
    return live;
}

void TabGroup::RefreshTabPointers() {
    _tabPointers.clear();
    pointersFound = false;
}

void TabGroup::InitTabs() {
    for (TabPointer* pointer : TabPointers()) {
        if (TabContent* content = pointer->TargetContent()) {
            // Init comes before Hide because Hide already runs the page's OnHidden hook and then
            // deactivates it.
            content->Init();
            content->Hide();
        }
        pointer->SetSelected(false);
    }
}

void TabGroup::OnTabPointerRequestSelect(TabPointer* pointer) { SelectTab(pointer); }

// A null pointer deselects everything, and listeners are still told, with null.
void TabGroup::SelectTab(TabPointer* pointer) {
    for (TabPointer* other : TabPointers()) {
        if (other == pointer || !other->IsSelected()) continue;
        other->SetSelected(false);
        if (TabContent* content = other->TargetContent()) content->Hide();
    }
    if (pointer) {
        pointer->SetSelected(true);
        if (TabContent* content = pointer->TargetContent()) content->Show();
    }
    onTabPointerSelected.Invoke(pointer);
}

void TabGroup::SelectTab(int index) {
    std::vector<TabPointer*> pointers = TabPointers();
    // The index counts live buttons; one out of range changes nothing and raises no event.
    if (index >= 0 && index < static_cast<int>(pointers.size())) SelectTab(pointers[static_cast<std::size_t>(index)]);
}

TabGroup* TabPointer::tabGroup() {
    if (!_tabGroup) _tabGroup = Engine::Ref<TabGroup>(GetComponentInParent<TabGroup>(true));
    return _tabGroup.Get();
}

void TabPointer::RequestSelect() {
    if (TabGroup* group = tabGroup()) group->OnTabPointerRequestSelect(this);
}

TabGroup* TabContent::tabGroup() {
    if (!_tabGroup) _tabGroup = Engine::Ref<TabGroup>(GetComponentInParent<TabGroup>(true));
    return _tabGroup.Get();
}

void TabContent::Show() {
    isShowing = true;
    sceneObject()->SetActive(true);
    OnShown();
}

void TabContent::Hide() {
    isShowing = false;
    // The hook runs before deactivation, so the page is still switched on during OnHidden.
    OnHidden();
    sceneObject()->SetActive(false);
}
