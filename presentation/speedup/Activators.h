#pragma once
// The small scene switches that show content by game state.
//
// EnablingAffector: enabled, `target` on (off with invert); disabled, off (on with invert);
// Affect(state) switches target to state (negated with invert).
//
// GeneratorActivatorEvent (fires once in its life): the condition is (level > targetedLevel) !=
// invert. Enabled: (re)subscribed to the generator's upgrades; unless already activated, when the
// condition holds: activated, onGeneratorEvent. On an upgrade, unless activated, when it holds:
// activated, onGeneratorEvent, then onInstantEvent (reached while the player watched).
// SwitchGenerator(g) re-subscribes to another generator and tests as when enabled.
//
// GeneratorBasedActivator: active = (level > 0) != invert. UpdateState(animated): nothing when
// lastActive already holds it; else objectTarget switched to it, and animationTarget switched off
// and, when animated, on again (which replays its appearance). Enabled: UpdateState(false) and
// subscribed; each upgrade UpdateState(true); disabled: animationTarget off, unsubscribed.
//
// ValueBasedActivator.UpdateValue(f): a = f; every target (a scene object switched, a behaviour
// enabled, anything else left alone) follows the comparison, negated by its invert.
//
// VisualBasedActivator: bound, when enabled, to the current world's aspect of aspectType; every
// state whose comparison of the visual level (0 without an aspect) differs from its object's own
// flag switches the object, and when switched on its animation object follows `animated` (off at
// enable, on for a live change). Disabled: every animation off, unsubscribed.
//
// The generator activators need their generator: one enabled without it logs one error
// "{name}: no generator" and does nothing.
#include <optional>
#include <vector>

#include "economy/items/Aspect.h"
#include "economy/items/AspectType.h"
#include "economy/items/Generator.h"
#include "foundation/math/NumericComparison.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneEvent.h"
#include "platform/core/SceneObject.h"

class EnablingAffector : public Engine::Behaviour {
public:
    Engine::Ref<Engine::SceneObject> target;
    bool invert = false;

    void Affect(bool currState);

protected:
    void OnEnable() override;
    void OnDisable() override;
};

class GeneratorActivatorEvent : public Engine::Behaviour {
public:
    GeneratorActivatorEvent() = default;
    GeneratorActivatorEvent(const GeneratorActivatorEvent& other);
    ~GeneratorActivatorEvent() override;

    Engine::Ref<::Generator> generator;
    int targetedLevel = 0;
    bool invert = false;
    Engine::SceneEvent<> onGeneratorEvent;
    Engine::SceneEvent<> onInstantEvent;
    bool activated = false;

    void SwitchGenerator(::Generator* gen);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool Condition() const;
    void OnUpgraded(Vesk::Upgradable& upgraded);
    void Subscribe();
    void Unsubscribe();
    void TestOnEnable();

    Engine::Ref<::Generator> subscribed;
    bool missingReported = false;
};

class GeneratorBasedActivator : public Engine::Behaviour {
public:
    GeneratorBasedActivator() = default;
    GeneratorBasedActivator(const GeneratorBasedActivator& other);
    ~GeneratorBasedActivator() override;

    bool invert = false;
    Engine::Ref<::Generator> generator;
    Engine::Ref<Engine::SceneObject> objectTarget;
    Engine::Ref<Engine::SceneObject> animationTarget;
    std::optional<bool> lastActive;

    void SwitchGenerator(::Generator* gen);
    void DisableAllAnimations();
    void UpdateState(bool animated);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnGeneratorLevelChanged(Vesk::Upgradable& upgraded);
    void AddListeners();
    void RemoveListeners();

    Engine::Ref<::Generator> subscribed;
    bool missingReported = false;
};

class ValueBasedActivator : public Engine::Behaviour {
public:
    struct Target {
        Engine::Ref<Engine::Object> target;
        bool invert = false;
    };

    Tolvane::NumericComparison condition;
    std::vector<Target> targets;

    void UpdateValue(float f);
};

class VisualBasedActivator : public Engine::Behaviour {
public:
    struct State {
        Tolvane::NumericComparison condition;
        Engine::Ref<Engine::SceneObject> gameObject;
        Engine::Ref<Engine::SceneObject> animation;
    };

    VisualBasedActivator() = default;
    VisualBasedActivator(const VisualBasedActivator& other);
    ~VisualBasedActivator() override;

    ::AspectType aspectType = ::AspectType::Health;
    std::vector<State> states;

    ::Aspect* Aspect() const { return aspect.Get(); }
    void UpdateState(bool animated);
    void UpdateStateAnimated() { UpdateState(true); }
    void DisableAllAnimations();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Unsubscribe();

    Engine::Ref<::Aspect> aspect;
};
