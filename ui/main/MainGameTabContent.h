#pragma once
// MainGameTabContent: the base of the tab panel's pages. The panel sets TabType, calls Init()
// once, OnShown()/OnHidden() when the page's tab is selected or left, OnWorldChanged(world) on
// every world change and OnContainerActiveChanged() when collapsing hides or shows the pages. A
// page answers GetTabDesc() and calls OnDescChanged() whenever that text changes.
#include <string>

#include "platform/core/Ref.h"
#include "platform/runtime/Event.h"
#include "platform/ui/ScrollRect.h"
#include "ui/main/MainGameTabs.h"
#include "ui/main/TabGroup.h"

namespace Vesk {
class World;
}

class MainGameTabContent : public TabContent {
public:
    MainGameTabContent() = default;
    MainGameTabContent(const MainGameTabContent& other)
        : TabContent(other), scrollRect(other.scrollRect), TabType(other.TabType) {}

    Engine::Ref<Engine::UI::ScrollRect> scrollRect;
    MainGameTabs::TabType TabType = MainGameTabs::TabType::None;
    Engine::Event<> onDescChanged;

    virtual void OnWorldChanged(Vesk::World*) {}
    virtual std::string GetTabDesc() { return {}; }
    virtual void OnContainerActiveChanged() {}
    void OnDescChanged() { onDescChanged.Invoke(); }

    // The scroll view's content, under which a page keeps its rows.
    Engine::Transform* scrollContent() const;
};
