#pragma once
// RippleBase: the base of the game's pressable elements. A pointer click on its element (the UI
// event system's click) while `interactable` is set calls the virtual OnClicked() once; with
// `invokeOnce` set only the first such click does. The element needs a raycast target graphic.
#include "platform/core/Behaviour.h"
#include "platform/ui/EventInterfaces.h"

class RippleBase : public Engine::Behaviour, public Engine::UI::IPointerClickHandler {
public:
    RippleBase() = default;
    RippleBase(const RippleBase& other);
    ~RippleBase() override = default;

    bool interactable = true;
    bool invokeOnce = false;

    void OnPointerClick(Engine::UI::PointerEventData& eventData) override;

protected:
    virtual void OnClicked() {}

private:
    bool invoked = false;
};
