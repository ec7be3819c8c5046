#pragma once
// TabPanelDragExpander: on the bottom tab panel, a drag that ends higher than it started by at
// least minimumRise of the screen's height expands a collapsed panel (animated). Drags that begin
// on a page's scroll view stay the scroll view's.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/ui/EventInterfaces.h"

class MainGameTabs;

class TabPanelDragExpander : public Engine::Behaviour,
                             public Engine::UI::IBeginDragHandler,
                             public Engine::UI::IDragHandler,
                             public Engine::UI::IEndDragHandler {
public:
    Engine::Ref<MainGameTabs> panel;
    float minimumRise = 0.02f;

    void OnBeginDrag(Engine::UI::PointerEventData& eventData) override;
    void OnDrag(Engine::UI::PointerEventData& eventData) override;
    void OnEndDrag(Engine::UI::PointerEventData& eventData) override;
};
