#pragma once
// IPoolable: implemented by components that want to know when the object pool hands out their
// scene object (OnSpawn) and when it takes it back (OnDespawn). See Pool.h for when each runs.
namespace Engine {

class IPoolable {
public:
    virtual ~IPoolable() = default;
    virtual void OnSpawn() = 0;
    virtual void OnDespawn() = 0;
};

}  // namespace Engine
