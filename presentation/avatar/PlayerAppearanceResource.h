#pragma once
// PlayerAppearanceResource: the avatar-appearance asset of a world, one of the world's parts
// (IWorldPart): attach sets World, then WakeUp (wakes each customisation manager with the world),
// Load (each manager reads its records from the world's file), Begin, and Save (each manager
// stores its records into the world's file; the world writes the file afterwards).
// The customisation managers are held by the avatar's own model; without any, the phases have
// nothing to do. Main thread only.
#include "economy/storage/IPersistentDataStorage.h"
#include "economy/world/IWorldPart.h"
#include "platform/assets/Asset.h"
#include "platform/core/Ref.h"

namespace Vesk {
class World;
}

class PlayerAppearanceResource : public Engine::Asset, public Vesk::IWorldPart {
public:
    PlayerAppearanceResource();
    ~PlayerAppearanceResource() override;

    const Engine::Ref<Vesk::World>& World() const { return world; }
    void SetWorld(Engine::Ref<Vesk::World> owner) { world = std::move(owner); }

    virtual void WakeUp() {}
    virtual void Load(IPersistentDataStorage&) {}
    virtual void Begin() {}
    virtual void Save(IPersistentDataStorage&) {}

    void OnWorldAttach(const Engine::Ref<Vesk::World>& owner) override { SetWorld(owner); }
    void OnWorldWakeup(Vesk::World&) override { WakeUp(); }
    void OnWorldLoad(IPersistentDataStorage& file) override { Load(file); }
    void OnWorldBegin(Vesk::World&) override { Begin(); }
    void OnWorldSave(IPersistentDataStorage& file) override { Save(file); }

private:
    Engine::Ref<Vesk::World> world;
};
