#pragma once
// Pool: the object pool for scene objects, one pool per template, reached through static calls.
//
// Spawning the same template again and again (bubbles, customers, flying numbers) reuses copies
// that were handed back instead of making and destroying objects each time.
//
// Contract:
// - Spawn(template, position, rotation, parent) hands out a copy of the template as the last
//   child of parent (a root when parent is null) at that world position and rotation, with the
//   template's local scale, active. It reuses a copy of this template's pool that was despawned
//   and still exists, else makes a new one with Instantiate. A reused copy is switched on again,
//   so its enable callbacks run on every spawn; a new copy gets its creation and enable
//   callbacks inside the call. Then OnSpawn runs on every IPoolable component of the copy's
//   hierarchy that is active (depth first, the object itself first). Null when the copy
//   destroyed itself meanwhile. A destroyed template is a programming error (std::logic_error).
// - The first spawn of a template creates its pool and the pool's container, the scene object
//   that holds despawned copies ("<template name> Pool"): under the current pool parent when one
//   is set (SetCurrentParent), else a root of the scene in which objects are being created. The
//   registry from template to pool outlives the container: a container destroyed with its parent
//   is made again when next needed, and copies destroyed with it (or destroyed anywhere) are
//   simply forgotten.
// - Despawn(instance) runs OnDespawn on the copy's active IPoolable components, switches the copy
//   off (its disable callbacks run and its routines end) and moves it into the container. It
//   does nothing for a copy that is already despawned, and warns (leaving the object alone) for an
//   object that no pool handed out. Despawn(instance, delay) does the same after `delay` seconds
//   of game time (in the update phase of the first frame at or past that time); despawning the
//   copy earlier cancels the pending one, so it cannot catch the copy's next use.
// - IsSpawned(instance): handed out by a pool and not despawned since.
// - Exceptions thrown by OnSpawn or OnDespawn are logged as those of engine callbacks are, and
//   end only that call.
// - Registry(): one entry per template that has a pool, in no particular order: the template, its
//   instance id (kept after the template is destroyed) and the pool's container (absent until
//   made, or after it was destroyed). RemoveFromRegistry(templateId) forgets that template's pool
//   (its copies are no longer known to any pool; nothing is destroyed) and tells whether there
//   was one.
// - Main thread only. ResetForTests forgets every pool, pending despawn and the current parent.
#include <stdexcept>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/pool/IPoolable.h"

namespace Engine {

class Pool {
public:
    Pool() = delete;

    static SceneObject* Spawn(const SceneObject& original, const Vector3& position, const Quaternion& rotation,
                              Transform* parent = nullptr);

    // With a component of the template: spawns its scene object and returns the matching component
    // of the copy.
    template <class T>
        requires std::is_base_of_v<Component, T>
    static T* Spawn(const T& original, const Vector3& position, const Quaternion& rotation,
                    Transform* parent = nullptr) {
        const SceneObject* source = original.sceneObject();
        if (!source) throw std::logic_error("Pool::Spawn: the component has no scene object");
        const int index = Detail::IndexOfComponent(*source, original);
        SceneObject* copy = Spawn(*source, position, rotation, parent);
        return copy ? dynamic_cast<T*>(Detail::ComponentAt(*copy, index)) : nullptr;
    }

    static void Despawn(SceneObject* instance, float delay = 0.0f);
    static void Despawn(Component* instance, float delay = 0.0f) {
        if (instance) Despawn(instance->sceneObject(), delay);
    }

    static bool IsSpawned(const SceneObject* instance);

    struct RegistryEntry {
        InstanceId templateId = 0;
        Ref<SceneObject> templateObject;
        Ref<SceneObject> container;
    };
    static std::vector<RegistryEntry> Registry();
    static bool RemoveFromRegistry(InstanceId templateId);

    // The parent of containers created from now on; null for none.
    static void SetCurrentParent(Transform* parent);
    static Transform* CurrentParent();

    static void ResetForTests();
};

}  // namespace Engine
