#pragma once
// GameObjectActivator: switches its own scene object on or off from a binding or a widget event,
// and fires `activeTrigger` each time the object goes from deactivated (by it) to activated.
//
// Activate(active): SetActive(active) on its own object; when active and `activated` was false,
// activeTrigger.Trigger(); then activated = active. Activate(true) twice triggers once; after
// Activate(false) the next Activate(true) triggers again. `activated` starts false.
#include "foundation/reflection/MethodTrigger.h"
#include "platform/core/Behaviour.h"

class GameObjectActivator : public Engine::Behaviour {
public:
    GameObjectActivator();
    GameObjectActivator(const GameObjectActivator& other);
    ~GameObjectActivator() override;

    Vesk::MethodTrigger activeTrigger;
    bool activated = false;

    void Activate(bool active);
};
