#pragma once
// PoolUtils: housekeeping over the object pool's registry (template -> pool).
// - RemovePool(template): when the template exists and has a pool, the entry leaves the registry,
//   the pool's object (its container) is destroyed, and the answer is true; otherwise false. The
//   component form uses the component's scene object.
// - CleanPools(): the pool objects of destroyed templates are destroyed, then the registry keeps
//   only the entries whose template and pool both still exist.
#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

class PoolUtils {
public:
    PoolUtils() = delete;

    static bool RemovePool(Engine::SceneObject* templateObject);
    template <class T>
    static bool RemovePool(T* component) {
        return RemovePool(component ? component->sceneObject() : nullptr);
    }
    static void CleanPools();
};
