#pragma once
// Vesk::UpgradableManager: a data asset that owns a group of upgradables (an aspect, the booster
// manager, the living life) and drives them through the world's phases: Wakeup, Load(storage),
// Begin, Save. The base only records the storage given to Load; BindParameters is an empty hook
// nothing calls. World is set by the owning world before its wake-up.
#include "economy/storage/IPersistentDataStorage.h"
#include "economy/world/IWorldPart.h"
#include "platform/assets/Asset.h"
#include "platform/core/Ref.h"

namespace Vesk {

class World;

class UpgradableManager : public Engine::Asset, public IWorldPart {
public:
    UpgradableManager();
    ~UpgradableManager() override;

    const Engine::Ref<Vesk::World>& World() const { return world; }
    void SetWorld(Engine::Ref<Vesk::World> owner) { world = std::move(owner); }
    // The file given to Load; owned by the world, which keeps it for the whole process.
    IPersistentDataStorage* Storage() const { return storage; }

    virtual void Wakeup() {}
    virtual void BindParameters() {}
    virtual void Load(IPersistentDataStorage& file) { storage = &file; }
    virtual void Begin() {}
    virtual void Save() {}

    // The world's phases are the manager's own.
    void OnWorldAttach(const Engine::Ref<Vesk::World>& owner) override { SetWorld(owner); }
    void OnWorldWakeup(Vesk::World&) override { Wakeup(); }
    void OnWorldLoad(IPersistentDataStorage& file) override { Load(file); }
    void OnWorldBegin(Vesk::World&) override { Begin(); }
    void OnWorldSave(IPersistentDataStorage&) override { Save(); }

private:
    Engine::Ref<Vesk::World> world;
    IPersistentDataStorage* storage = nullptr;
};

}  // namespace Vesk
