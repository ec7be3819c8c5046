#pragma once
// StageSpawn: how a stage takes an actor or a prop from the object pool: spawned at a world pose
// under a parent (optionally with that parent as the pool's current parent, so that a pool
// container made by this spawn lands below it and goes with the environment), then switched off
// and on once so that its disable and enable handlers run afresh before the stage initialises
// it. Null when the copy destroyed itself.
#include <type_traits>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/pool/Pool.h"

namespace StageSpawn {

enum class PoolParent { Keep, UseParent };

inline void Restart(Engine::SceneObject* object) {
    if (!object) return;
    object->SetActive(false);
    object->SetActive(true);
}

template <class T>
    requires std::is_base_of_v<Engine::Component, T>
T* Spawn(const T& original, Engine::Transform* parent, const Engine::Vector3& position,
         const Engine::Quaternion& rotation, PoolParent poolParent = PoolParent::Keep) {
    if (poolParent == PoolParent::UseParent) Engine::Pool::SetCurrentParent(parent);
    T* spawned = Engine::Pool::Spawn(original, position, rotation, parent);
    if (poolParent == PoolParent::UseParent) Engine::Pool::SetCurrentParent(nullptr);
    if (spawned) {
        Engine::Ref<T> alive(spawned);
        Restart(spawned->sceneObject());
        spawned = alive.Get();
    }
    return spawned;
}

inline Engine::SceneObject* Spawn(const Engine::SceneObject& original, Engine::Transform* parent,
                                  const Engine::Vector3& position, const Engine::Quaternion& rotation,
                                  PoolParent poolParent = PoolParent::Keep) {
    if (poolParent == PoolParent::UseParent) Engine::Pool::SetCurrentParent(parent);
    Engine::SceneObject* spawned = Engine::Pool::Spawn(original, position, rotation, parent);
    if (poolParent == PoolParent::UseParent) Engine::Pool::SetCurrentParent(nullptr);
    if (spawned) {
        Engine::Ref<Engine::SceneObject> alive(spawned);
        Restart(spawned);
        spawned = alive.Get();
    }
    return spawned;
}

}  // namespace StageSpawn
