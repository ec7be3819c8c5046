/*
 * Switches scene content by game state: two components follow a generator's upgrades, one follows
 * an aspect's visual level, and two act on enabling or on direct calls. The subscribing ones share
 * a pattern: enabling evaluates the present state and adds a handler, each later change evaluates
 * again as a live change, and disabling or destruction removes the handler.
 */
#include "presentation/speedup/Activators.h"

#include "economy/world/Universe.h"
#include "economy/world/World.h"
#include "foundation/logging/Logger.h"
#include "platform/runtime/Reflection.h"

ENGINE_REFLECT(EnablingAffector) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_METHOD(Affect);
}
ENGINE_REFLECT(GeneratorActivatorEvent) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_METHOD(SwitchGenerator);
}
ENGINE_REFLECT(GeneratorBasedActivator) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_METHOD(SwitchGenerator);
    ENGINE_METHOD(DisableAllAnimations);
}
ENGINE_REFLECT(ValueBasedActivator) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_METHOD(UpdateValue);
}
ENGINE_REFLECT(VisualBasedActivator) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_METHOD(DisableAllAnimations);
    ENGINE_METHOD(UpdateStateAnimated);
}

namespace {
// The flag belongs to the calling component, so each one reports once however often it is enabled.
// The copy constructors leave it out, and a copy reports for itself.
void ReportMissingGenerator(const Engine::Behaviour& component, bool& reported) {
    if (reported) return;
    reported = true;
    Logger::Error(&component, component.sceneObject()->name(), "no generator");
}
}  // namespace

// EnablingAffector

void EnablingAffector::OnEnable() {
    if (target) target->SetActive(!invert);
}

void EnablingAffector::OnDisable() {
    if (target) target->SetActive(invert);
}

void EnablingAffector::Affect(bool currState) {
    // The inequality negates the state when invert is set: Affect(true) with invert switches the
    // target off.
    if (target) target->SetActive(currState != invert);
}

// GeneratorActivatorEvent

GeneratorActivatorEvent::GeneratorActivatorEvent(const GeneratorActivatorEvent& other)
    : Behaviour(other),
      generator(other.generator),
      targetedLevel(other.targetedLevel),
      invert(other.invert),
      onGeneratorEvent(other.onGeneratorEvent),
      onInstantEvent(other.onInstantEvent),
      activated(other.activated) {}

// The handler is bound to this object's address, so it must be gone from the generator before the
// object is.
GeneratorActivatorEvent::~GeneratorActivatorEvent() { Unsubscribe(); }

bool GeneratorActivatorEvent::Condition() const {
    // Strictly above the target: with targetedLevel 3, level 3 fails and level 4 passes, and
    // invert swaps the two. Without a generator the answer is false even when inverted.
    return generator && ((generator->CurrentLevel() > targetedLevel) != invert);
}

void GeneratorActivatorEvent::Subscribe() {
    Unsubscribe();
    if (!generator) return;
    // Kept apart from the public generator field, which can be reassigned at any time; Unsubscribe
    // then still reaches the generator that holds the handler.
    subscribed = generator;
    subscribed->OnUpgraded.Add<&GeneratorActivatorEvent::OnUpgraded>(this);
}

void GeneratorActivatorEvent::Unsubscribe() {
    if (subscribed) subscribed->OnUpgraded.Remove<&GeneratorActivatorEvent::OnUpgraded>(this);
    subscribed = Engine::Ref<::Generator>();
}

void GeneratorActivatorEvent::TestOnEnable() {
    if (!activated && Condition()) {
        // Set before the event goes out, so a listener that switches the generator or upgrades it
        // cannot make the event fire a second time. onInstantEvent is left out here because the
        // level was already reached.
        activated = true;
        onGeneratorEvent.Invoke();
    }
}

void GeneratorActivatorEvent::OnEnable() {
    if (!generator) {
        ReportMissingGenerator(*this, missingReported);
        return;
    }
    Subscribe();
    TestOnEnable();
}

void GeneratorActivatorEvent::OnDisable() { Unsubscribe(); }

void GeneratorActivatorEvent::OnUpgraded(Vesk::Upgradable&) {
    if (activated || !Condition()) return;
    activated = true;
    onGeneratorEvent.Invoke();
    onInstantEvent.Invoke();
}

void GeneratorActivatorEvent::SwitchGenerator(::Generator* gen) {
    // A null generator is accepted: the old one is left, nothing is subscribed and the condition
    // fails.
    if (gen == generator.Get()) return;
    Unsubscribe();
    generator = Engine::Ref<::Generator>(gen);
    Subscribe();
    TestOnEnable();
}

// GeneratorBasedActivator

GeneratorBasedActivator::GeneratorBasedActivator(const GeneratorBasedActivator& other)
    : Behaviour(other),
      invert(other.invert),
      generator(other.generator),
      objectTarget(other.objectTarget),
      animationTarget(other.animationTarget) {}

GeneratorBasedActivator::~GeneratorBasedActivator() { RemoveListeners(); }

void GeneratorBasedActivator::AddListeners() {
    RemoveListeners();
    if (!generator) return;
    subscribed = generator;
    subscribed->OnUpgraded.Add<&GeneratorBasedActivator::OnGeneratorLevelChanged>(this);
}

void GeneratorBasedActivator::RemoveListeners() {
    if (subscribed) subscribed->OnUpgraded.Remove<&GeneratorBasedActivator::OnGeneratorLevelChanged>(this);
    subscribed = Engine::Ref<::Generator>();
}

void GeneratorBasedActivator::UpdateState(bool animated) {
    if (!generator) return;
    const bool active = (generator->CurrentLevel() > 0) != invert;
    // Without invert, going from level 0 to 1 passes this check, while 1 to 2 stops here and
    // replays nothing. The value survives a disable, so enabling again in the same state touches
    // neither target; a copy starts without it and applies its state at its first update.
    if (lastActive && *lastActive == active) return;
    lastActive = active;
    if (objectTarget) objectTarget->SetActive(active);
    if (animationTarget) {
        animationTarget->SetActive(false);
        // Follows animated, not active, so the animation also plays when a live change switches
        // objectTarget off, as with invert at the first upgrade.
        if (animated) animationTarget->SetActive(true);
    }
}

void GeneratorBasedActivator::OnEnable() {
    if (!generator) {
        ReportMissingGenerator(*this, missingReported);
        return;
    }
    RemoveListeners();
    UpdateState(false);
    AddListeners();
}

void GeneratorBasedActivator::OnDisable() {
    DisableAllAnimations();
    RemoveListeners();
}

void GeneratorBasedActivator::DisableAllAnimations() {
    // lastActive is left alone, so the animation stays off until the active state next changes
    // live.
    if (animationTarget) animationTarget->SetActive(false);
}

void GeneratorBasedActivator::OnGeneratorLevelChanged(Vesk::Upgradable&) { UpdateState(true); }

void GeneratorBasedActivator::SwitchGenerator(::Generator* gen) {
    if (gen == generator.Get()) return;
    RemoveListeners();
    generator = Engine::Ref<::Generator>(gen);
    // The new generator's state is a starting point, not a live change, so it is applied without
    // the animation. With null, both targets keep their state.
    UpdateState(false);
    AddListeners();
}

// ValueBasedActivator

void ValueBasedActivator::UpdateValue(float f) {
    // Overwrites the left operand stored in the condition, so whatever it held before has no
    // effect.
    condition.a = f;
    const bool result = condition.IsTrue();
    for (const Target& entry : targets) {
        Engine::Object* object = entry.target.Get();
        if (!object) continue;
        // With a true result, a plain target goes on and an inverted one off; a false result swaps
        // them.
        const bool on = result != entry.invert;
        if (auto* sceneObject = dynamic_cast<Engine::SceneObject*>(object)) {
            sceneObject->SetActive(on);
        } else if (auto* behaviour = dynamic_cast<Engine::Behaviour*>(object)) {
            behaviour->SetEnabled(on);
        }
    }
}

// VisualBasedActivator

VisualBasedActivator::VisualBasedActivator(const VisualBasedActivator& other)
    : Behaviour(other), aspectType(other.aspectType), states(other.states) {}

VisualBasedActivator::~VisualBasedActivator() { Unsubscribe(); }

void VisualBasedActivator::Unsubscribe() {
    // The aspect reference doubles as the record of where the handler sits, so this must run
    // before it is pointed at another aspect.
    if (aspect) aspect->VisualLevel().OnValueChanged.Remove<&VisualBasedActivator::UpdateStateAnimated>(this);
}

void VisualBasedActivator::OnEnable() {
    Unsubscribe();
    const Universe* universe = Universe::Instance();
    Vesk::World* world = universe ? universe->World() : nullptr;
    // Looked up afresh at each enable, so a changed world is followed from then on. Without a
    // universe or world the reference is null and the states are judged at level 0.
    aspect = Engine::Ref<::Aspect>(world ? world->GetAspect(aspectType) : nullptr);
    UpdateState(false);
    Unsubscribe();
    if (aspect) aspect->VisualLevel().OnValueChanged.Add<&VisualBasedActivator::UpdateStateAnimated>(this);
}

void VisualBasedActivator::OnDisable() {
    DisableAllAnimations();
    Unsubscribe();
}

void VisualBasedActivator::UpdateState(bool animated) {
    const float value = aspect ? static_cast<float>(aspect->VisualLevel().value()) : 0.0f;
    for (State& state : states) {
        state.condition.a = value;
        const bool result = state.condition.IsTrue();
        Engine::SceneObject* object = state.gameObject.Get();
        // Compares with the object's actual flag instead of a remembered result, so an object
        // switched from elsewhere is brought back in line at the next update. Objects already
        // right are skipped, and their animations with them.
        if (!object || object->activeSelf() == result) continue;
        object->SetActive(result);
        // Only a state that has just come on touches its animation; one going off leaves its
        // animation's flag as it was.
        if (result && state.animation) state.animation->SetActive(animated);
    }
}

void VisualBasedActivator::DisableAllAnimations() {
    for (State& state : states) {
        if (state.animation) state.animation->SetActive(false);
    }
}
