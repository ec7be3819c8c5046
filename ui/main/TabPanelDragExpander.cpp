/*
 * Turns an upward drag into a request to open the collapsed panel, decided entirely when the drag
 * ends.
 */
#include "ui/main/TabPanelDragExpander.h"

#include "platform/core/Screen.h"
#include "platform/runtime/Reflection.h"
#include "ui/main/MainGameTabs.h"

ENGINE_REFLECT(TabPanelDragExpander) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_FIELD(panel);
    ENGINE_FIELD(minimumRise);
}

void TabPanelDragExpander::OnBeginDrag(Engine::UI::PointerEventData&) {}

void TabPanelDragExpander::OnDrag(Engine::UI::PointerEventData&) {}

void TabPanelDragExpander::OnEndDrag(Engine::UI::PointerEventData& eventData) {
    MainGameTabs* tabs = panel.Get();
    if (!tabs || !tabs->IsContainerCollapsed()) return;
    // Both values are in pixels: at a height of 2000 and the default 0.02, the drag must rise by
    // 40.
    const float rise = eventData.position.y - eventData.pressPosition.y;
    if (rise >= minimumRise * static_cast<float>(Engine::Screen::height())) tabs->SetContainerCollapse(false, false);
}
