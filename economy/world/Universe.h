#pragma once
// Universe: the data asset that owns both worlds (allWorlds: 0 the man world, 1 the woman world)
// and knows which one is current.
//
// Contract of the members present here:
// - PreInit(): Instance() becomes this universe; OnWorldChanged loses every listener.
// - Init(): once per process, TapSpeedMultiplier = a new Parameter "TapSpeedMultiplier" of 1, and
//   each world in array order gets its Index and this universe and boots (World::Bootstrap). Then
//   the first world becomes current and HasInit holds.
// - SetWorld(w): nothing when w is current; otherwise the current world is deactivated (it saves
//   its file), w becomes current and OnWorldChanged(w) is raised.
// - Save(saveAllWorlds, targetWorld): nothing before Init has finished, because saving a world
//   that is still booting would write half-loaded state over its file. Then each world, in array
//   order, saves its file when all are asked for, or it is current, targeted or dirty.
// Main thread only.
#include <memory>
#include <vector>

#include "economy/parameters/Parameter.h"
#include "platform/assets/Asset.h"
#include "platform/core/Ref.h"
#include "platform/runtime/Event.h"

namespace Vesk {
class World;
}

class Universe : public Engine::Asset {
public:
    Universe();
    ~Universe() override;

    static Universe* Instance() { return instance.Get(); }

    std::vector<Engine::Ref<Vesk::World>> allWorlds;

    void PreInit();
    void Init();
    void SetWorld(Vesk::World* w);
    void Save(bool saveAllWorlds, Vesk::World* targetWorld);

    Vesk::World* World() const { return world.Get(); }
    bool HasInit() const { return hasInit; }
    const std::shared_ptr<Vesk::Parameter>& TapSpeedMultiplier() const { return tapSpeedMultiplier; }

    static inline Engine::Event<Vesk::World*> OnWorldChanged;

private:
    static inline Engine::Ref<Universe> instance;

    Engine::Ref<Vesk::World> world;
    bool hasInit = false;
    std::shared_ptr<Vesk::Parameter> tapSpeedMultiplier;
};
