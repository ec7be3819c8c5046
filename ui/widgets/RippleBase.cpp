#include "ui/widgets/RippleBase.h"

#include "platform/runtime/Reflection.h"

ENGINE_REFLECT(RippleBase) {
    reflect.Base<Engine::Behaviour>();
    reflect.Field("interactable", &RippleBase::interactable);
    reflect.Field("invokeOnce", &RippleBase::invokeOnce);
}

// A copy starts unclicked: invokeOnce counts the clicks of each element.
RippleBase::RippleBase(const RippleBase& other)
    : Engine::UI::IEventSystemHandler(other),
      Behaviour(other),
      interactable(other.interactable),
      invokeOnce(other.invokeOnce) {}

void RippleBase::OnPointerClick(Engine::UI::PointerEventData&) {
    if (!interactable) return;
    if (invokeOnce && invoked) return;
    invoked = true;
    OnClicked();
}
