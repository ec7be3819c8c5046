#pragma once
// Vesk::World: one play-through (the man world, the woman world), a data asset held by the
// universe. It owns its gold, its three aspects (Health, Career, Social) with their generators,
// its parameter graph and its own save file.
//
// Contract of the members present here:
// - Current(): the current world of the universe that ran PreInit last, or null without one.
// - Gold: the "__gold__" slot of the world's file (a BinaryDataStorage on the document path of
//   dataName, opened on first use). Setting it writes the slot in memory, then raises
//   OnGoldChanged, dispatches EventType.GoldChanged on the bus without payload, and raises
//   OnChanged with "gold". Nothing checks the balance: callers check affordability first.
// - Bootstrap(): Wakeup, Load, Begin.
//   Wakeup: state None; the aspects' Index 0, 1, 2, their World and AspectType 100, 200, 300; a
//   new graph whose CombinedSpeedMultiplier takes the universe's tap speed; the graph injected
//   into each aspect, each generator of each aspect and those generators' conditions; then each
//   aspect's Wakeup.
//   Load: a file without "__gold__" (a new world) gets the first-launch grant of 100 gold; each
//   aspect's Load(file).
//   Begin: each aspect's Begin; aspects whose unlock cost is 0 or less are unlocked; state
//   Operating.
// - Save(), only when the state is not None: each aspect's Save, then the file is written and
//   DataDirty cleared. Deactivate(): Save, then OnDeactivated.
// Boosters, power-ups, living life, offers and the avatar join the same phases as they are added.
// Main thread only.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "economy/parameters/Parameters.h"
#include "economy/secured/SecuredDouble.h"
#include "economy/storage/IPersistentDataStorage.h"
#include "platform/assets/Asset.h"
#include "platform/core/Ref.h"
#include "platform/runtime/Event.h"

class Aspect;
class Universe;
class BinaryDataStorage;

namespace Vesk {

class World : public Engine::Asset {
public:
    enum class State : std::int32_t { None = 0, Operating = 1, Prestiging = 2, Collapsing = 3 };

    World();
    ~World() override;

    static World* Current();

    // Authored.
    std::string dataName;
    Engine::Ref<Aspect> aspectHealth;
    Engine::Ref<Aspect> aspectCareer;
    Engine::Ref<Aspect> aspectSocial;

    Aspect* AspectHealth() const;
    Aspect* AspectCareer() const;
    Aspect* AspectSocial() const;
    // Health, Career, Social; an aspect the asset does not set is null.
    std::array<Aspect*, 3> Aspects() const { return {AspectHealth(), AspectCareer(), AspectSocial()}; }

    const Engine::Ref<::Universe>& Universe() const { return universe; }
    void SetUniverse(Engine::Ref<::Universe> owner) { universe = std::move(owner); }
    std::int32_t Index() const { return index; }
    void SetIndex(std::int32_t value) { index = value; }
    State CurrentState() const { return currentState; }
    bool DataDirty() const { return dataDirty; }
    void SetDataDirty(bool dirty) { dataDirty = dirty; }
    // The graph built by Wakeup; null before.
    Vesk::Parameters* Parameters() const { return parameters.get(); }

    IGameSettings& DataStorage();

    SecuredDouble Gold();
    void SetGold(SecuredDouble value);

    void Bootstrap();
    void Wakeup();
    void Load();
    void Begin();
    void Save();
    void Deactivate();

    Engine::Event<> OnGoldChanged;
    Engine::Event<> OnDeactivated;
    Engine::Event<World&, const std::string&> OnChanged;

private:
    Engine::Ref<::Universe> universe;
    std::unique_ptr<Vesk::Parameters> parameters;
    std::unique_ptr<BinaryDataStorage> dataStorage;
    std::int32_t index = 0;
    State currentState = State::None;
    bool dataDirty = false;
};

}  // namespace Vesk
