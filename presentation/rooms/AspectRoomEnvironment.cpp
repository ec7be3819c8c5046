/*
 * Switches the parts of an aspect room's environment that depend on its state: the news objects
 * and the variants for each visual level. The variants are prepared in InitEnvironments on Awake,
 * and UpdateEnvironment then picks one on each enable from the level of the room's aspect. The
 * environment itself finds its objects by searching its children on every call, so it keeps no
 * list that could go stale.
 */
#include "presentation/rooms/AspectRoomEnvironment.h"

#include <algorithm>

#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/runtime/Reflection.h"
#include "presentation/camera/RoomCameraPivot.h"
#include "presentation/rooms/AspectRoom.h"

ENGINE_REFLECT(AspectRoomEnvironment) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_METHOD(ToggleNews);
}
ENGINE_REFLECT(AspectRoomNews) { reflect.Base<Engine::Behaviour>(); }
ENGINE_REFLECT(AspectDynamicSubEnvironment) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_METHOD(UpdateEnvironment);
}

std::vector<AbstractRoomObject<AspectRoom>*> AspectRoomEnvironment::SubRoomObjects() const {
    return GetComponentsInChildren<AbstractRoomObject<AspectRoom>>(true);
}

RoomCameraPivot* AspectRoomEnvironment::SelfCamPivot() const { return GetComponentInChildren<RoomCameraPivot>(true); }

void AspectRoomEnvironment::ToggleNews(bool b) {
    for (AbstractRoomObject<AspectRoom>* object : SubRoomObjects()) {
        // Type decides here, so other room objects in the environment keep their own active state.
        if (dynamic_cast<AspectRoomNews*>(object)) object->sceneObject()->SetActive(b);
    }
}

void AspectDynamicSubEnvironment::InitEnvironments() {
    envs.clear();
    if (!needInstantiate) {
        envs = envPrefabs;
        return;
    }
    Engine::Transform* t = transform();
    // Counts down because each immediate destroy shortens the child list: with three children it
    // removes 2, 1, 0. It must finish before the copies are added under the same transform, or
    // they would be removed as well.
    for (int i = t->childCount() - 1; i >= 0; --i) Engine::Object::DestroyImmediate(t->GetChild(i)->sceneObject());
    for (const auto& prefab : envPrefabs) {
        if (!prefab) continue;
        Engine::SceneObject* copy = Engine::Object::Instantiate(*prefab, t);
        copy->transform()->SetLocalPosition(Engine::Vector3::zero());
        copy->transform()->SetLocalRotation(Engine::Quaternion::identity());
        copy->transform()->SetLocalScale(Engine::Vector3::one());
        envs.emplace_back(copy);
    }
}

void AspectDynamicSubEnvironment::UpdateEnvironment() {
    // An empty list would give the clamp below an upper bound of -1, under its lower bound, which
    // std::clamp does not allow.
    if (envs.empty()) return;
    AspectRoom* room = Room();
    const ::Aspect* aspect = room ? room->Aspect() : nullptr;
    const int level = aspect ? aspect->VisualLevel().value() : 0;
    // With three variants, level 1 shows index 1 and level 5 shows index 2. Without a room or
    // aspect the level is 0, so the first variant shows.
    const int chosen = std::clamp(level, 0, static_cast<int>(envs.size()) - 1);
    for (std::size_t i = 0; i < envs.size(); ++i) {
        if (Engine::SceneObject* env = envs[i].Get()) env->SetActive(static_cast<int>(i) == chosen);
    }
}
