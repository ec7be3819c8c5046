#pragma once
// ShadowDistanceChanger: while enabled the engine's shadow distance is `distance`. The first
// enable keeps the distance it found (cachedDistance, taken once, never cleared); every disable
// restores that first value. Nothing is restored before the first enable.
#include <optional>

#include "platform/core/Behaviour.h"

class ShadowDistanceChanger : public Engine::Behaviour {
public:
    float distance = 80.0f;
    std::optional<float> cachedDistance;

protected:
    void OnEnable() override;
    void OnDisable() override;
};
