/*
 * Small scene components that look to their surroundings: one finds and caches the room above an
 * object, one shows or hides by that room's type, one removes misplaced lights, and one swaps the
 * engine's global shadow distance while enabled.
 */
#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"
#include "platform/render/QualitySettings.h"
#include "platform/runtime/Reflection.h"
#include "presentation/rooms/AbstractRoom.h"
#include "presentation/rooms/GameLight.h"
#include "presentation/rooms/RoomBasedVisibility.h"
#include "presentation/rooms/ShadowDistanceChanger.h"
#include "presentation/world/VisualWorld.h"

ENGINE_REFLECT(RoomBasedVisibility) { reflect.Base<Engine::Behaviour>(); }
ENGINE_REFLECT(GameLight) { reflect.Base<Engine::Behaviour>(); }
ENGINE_REFLECT(ShadowDistanceChanger) { reflect.Base<Engine::Behaviour>(); }

AbstractRoom* AbstractRoomObject<void>::Room() {
    // Only a successful search is cached, so an object asked before it lies in a room searches
    // again at the next call.
    if (!_room && sceneObject()) _room = Engine::Ref<AbstractRoom>(sceneObject()->GetComponentInParent<AbstractRoom>(true));
    return _room.Get();
}

void RoomBasedVisibility::UpdateVisibility() {
    AbstractRoom* room = Room();
    const bool visible = room ? room->roomType() == visibleInRoom : visibleIfNoRoom;
    Engine::SceneObject* target = otherTarget ? otherTarget.Get() : sceneObject();
    target->SetActive(visible);
}

void GameLight::Awake() {
    VisualWorld* world = sceneObject()->GetComponentInParent<VisualWorld>(true);
    if (!world) return;
    // A light stays only as a direct child of the world; one nested deeper goes with its whole
    // scene object.
    if (transform()->parent() != world->transform()) Engine::Object::DestroyImmediate(sceneObject());
}

void ShadowDistanceChanger::OnEnable() {
    // Must be read before the set below, or the cache would hold this component's own distance.
    if (!cachedDistance) cachedDistance = Engine::Render::QualitySettings::shadowDistance();
    Engine::Render::QualitySettings::SetShadowDistance(distance);
}

void ShadowDistanceChanger::OnDisable() {
    if (cachedDistance) Engine::Render::QualitySettings::SetShadowDistance(*cachedDistance);
}
