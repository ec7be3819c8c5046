#pragma once
// SwitchWorldButton: leads to another world. The press switches at once when the requirements
// (an unlocked aspect, a bought generator; either may be absent) are met, else opens the
// requirements popup. The attention animation shows while the target waits for its first visit
// and may already be reached. A first visit to a world other than the first is reported to
// analytics and celebrated with the fireworks, once: later switches find the world visited.
#include "platform/core/Behaviour.h"
#include "economy/items/Aspect.h"
#include "economy/items/Generator.h"
#include "economy/world/World.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"


class SwitchWorldButton : public Engine::Behaviour {
public:
    Engine::Ref<Vesk::World> targetWorld;
    Engine::Ref<Engine::SceneObject> animationObj;
    Engine::Ref<Aspect> requireAspect;
    Engine::Ref<Generator> requireGenerator;

    bool AreRequirementsMet() const;

    void OnPressed();
    void TrySwitchWorld();
    void DoSwitchWorld();
    void ToggleAnimation(bool on);
    void UpdateAnimation();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Unlisten();

    // What the listeners were registered on, so that they come off the same objects.
    Engine::Ref<Aspect> listenedAspect;
    Engine::Ref<Generator> listenedGenerator;
};
