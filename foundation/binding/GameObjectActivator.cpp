/*
 * Switches the component's own object and fires a trigger on the change from off to on. That
 * change is judged by the remembered flag, not by the object's real state.
 */
#include "foundation/binding/GameObjectActivator.h"

#include "foundation/binding/BindableObjects.h"
#include "platform/runtime/Reflection.h"

GameObjectActivator::GameObjectActivator() = default;
// The copy resolves its trigger afresh: its target may be a clone.
GameObjectActivator::GameObjectActivator(const GameObjectActivator& other)
    : Behaviour(other), activated(other.activated) {
    // The flag is copied as well, so a clone of an activated component does not fire at its next
    // Activate(true).
    activeTrigger.target = other.activeTrigger.target;
    activeTrigger.method = other.activeTrigger.method;
}
GameObjectActivator::~GameObjectActivator() = default;

void GameObjectActivator::Activate(bool active) {
    sceneObject()->SetActive(active);
    if (active && !activated) activeTrigger.Trigger();
    activated = active;
}

ENGINE_REFLECT(GameObjectActivator) {
    ENGINE_FIELD(activeTrigger);
    ENGINE_FIELD(activated);
    ENGINE_METHOD(Activate);
    BindableObjects::Register<GameObjectActivator>();
}
