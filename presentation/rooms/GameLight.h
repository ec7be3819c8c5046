#pragma once
// GameLight: at creation, a light inside a visual world that is not a direct child of the visual
// world's object is destroyed at once: lights authored in room and environment templates (for
// editing them alone) vanish in the game scene, the ones under the visual world stay.
#include "platform/core/Behaviour.h"

class GameLight : public Engine::Behaviour {
protected:
    void Awake() override;
};
