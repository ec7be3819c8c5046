/*
 * Reflects the tab page base and looks up its scroll content, which is null without a scroll view.
 */
#include "ui/main/MainGameTabContent.h"

#include "platform/runtime/Reflection.h"

ENGINE_REFLECT(MainGameTabContent) {
    reflect.Base<TabContent>();
    ENGINE_FIELD(scrollRect);
}

Engine::Transform* MainGameTabContent::scrollContent() const {
    const Engine::UI::ScrollRect* scroll = scrollRect.Get();
    return scroll ? scroll->content() : nullptr;
}
