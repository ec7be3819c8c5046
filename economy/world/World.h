#pragma once
// Vesk::World: one play-through (the man world, the woman world), a data asset held by the
// universe. It owns its gold, level and experience, its three aspects (Health, Career, Social)
// with their generators, its booster manager and living life, its power-up manager, its special
// offers, its room and avatar resources, its parameter graph and its own save file (dataName in
// the document folder).
//
// Money:
// - Gold is the "__gold__" slot of the world's file. Setting it writes the slot in memory, then
//   raises OnGoldChanged, dispatches EventType.GoldChanged on the bus without payload, and raises
//   OnChanged with "gold".
// - Diamond is the universe's shared amount. Setting it sets Universe.Diamond (which dispatches
//   DiamondChanged), then raises OnDiamondChanged and OnChanged with "diamond".
// - AddGold/SpendGold/AddDiamond/SpendDiamond change the amount by Round(amount) (half to even)
//   when amount > 0 and do nothing at all otherwise. Spending does not check the balance: callers
//   check affordability first. DisplayGold/DisplayDiamond never show less than 0.
// - Level ("__level__") and XP ("__xp__") read the file once and are cached; setting them
//   dispatches LevelChanged / XpChanged and raises OnChanged with "level" / "xp".
//
// Phases (Bootstrap runs Wakeup, Load, Begin). The parts (IWorldPart: power-up manager, aspects,
// living life, booster manager, offers, avatar resource) go through them in one list, World.cpp's
// ForEachPart, so each phase below names its parts in that list's order:
// - Wakeup: state None; new persistent and dynamic data; aspect indices 0, 1, 2 and AspectType
//   100, 200, 300; a new graph that knows this world and whose CombinedSpeedMultiplier takes the
//   universe's tap speed; every part learns this world; the graph is injected into the
//   power-up manager, the aspects, the living life, the power-ups, the generators and their
//   conditions, the living items and their conditions, the boosters and their conditions; the
//   parts wake (power-ups, aspects, living life, boosters, offers, avatar resource); the sorted
//   boosters are injected again; FlyingGold and FlyingDiamond are made, each change
//   re-announcing the amount so that displays refresh.
// - Load: a file without "__gold__" (a new world) gets the first-launch grant of 100 gold with all
//   its notices; then power-ups, boosters, aspects, living life and avatar load from the file; a
//   stored WorldPersistentData record is bound.
// - Begin: avatar values; power-ups resume, all ending one second from now when the device clock
//   is earlier than LastActiveTime (a clock set back: the time-cheat penalty); boosters, aspects,
//   living life and avatar begin; free aspects (unlock cost 0 or less) unlock; offers begin; state
//   Operating. Only then do saves and purchase grants work.
// - Save (nothing in state None): every part stores its records; LastActiveTime becomes now when
//   this is the universe's current world (never earlier than it was: the latest time ever saved);
//   the persistent record is stored; the file is serialised and handed to the SaveWriter, and
//   DataDirty cleared. A file that could not be read is refused (SaveRefusedError) and nothing is
//   queued; a failing write is reported back through the universe, which marks the world dirty.
//
// The tick (OnUniversalIntervalUpdate) adds Round(FinalIncome): the interval value is not used.
// Offline income: nothing below 120 s; otherwise FinalIncomeNoVideo times min(period, 3600)
// times one twelfth (as a 32-bit float), at least 0, rounded half to even.
// Time travel has one rate wherever it is shown or paid (shop products and boost entries, the
// prize wheel, a bought product): TimeTravelGold(s) = max(1, FinalIncomeNoVideo) x s, in secured
// numbers; CurrentTimeTravelGold uses the current world and counts 1 per second without one.
// HandleBuyPack grants a product's world bonuses: time travel (TimeTravelGold of its seconds:
// what the shop shows for it), the x50 and x10 gold power-ups (extended when they
// run, started otherwise) and a permanent multiplier into IncomeMultiplierProduct.
// Main thread only.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "economy/items/AspectType.h"
#include "economy/items/ISelector.h"
#include "economy/parameters/Parameters.h"
#include "economy/secured/SecuredDouble.h"
#include "economy/secured/SecuredInt.h"
#include "economy/storage/IPersistentDataStorage.h"
#include "economy/world/IUniversalIntervalUpdate.h"
#include "economy/world/IWorldPart.h"
#include "economy/world/WorldDynamicData.h"
#include "economy/world/WorldPersistentData.h"
#include "foundation/events/EventedValue.h"
#include "foundation/reflection/IDMeta.h"
#include "platform/assets/Asset.h"
#include "platform/core/Ref.h"
#include "platform/runtime/EnumInfo.h"
#include "platform/runtime/Event.h"
#include "services/store/Inventory.h"

class Aspect;
class Universe;
class BinaryDataStorage;
class BoosterManager;
class LivingLife;
class OfferManager;
class RoomResources;
class PlayerAppearanceResource;

namespace Vesk {

class UpgradableManager;
class PowerUpManager;

class World : public Engine::Asset, public IDMeta, public IUniversalIntervalUpdate, public ISelector<Aspect> {
public:
    enum class State : std::int32_t { None = 0, Operating = 1, Prestiging = 2, Collapsing = 3 };

    World();
    ~World() override;

    static World* Current();

    // Authored.
    std::string dataName;
    Engine::Ref<Vesk::PowerUpManager> powerUpManager;
    Engine::Ref<::BoosterManager> boosterManager;
    Engine::Ref<::OfferManager> offerManager;
    Engine::Ref<Aspect> aspectHealth;
    Engine::Ref<Aspect> aspectCareer;
    Engine::Ref<Aspect> aspectSocial;
    Engine::Ref<::LivingLife> livingLife;
    Engine::Ref<::RoomResources> roomResources;
    Engine::Ref<::PlayerAppearanceResource> playerAppearanceResource;

    // Parts; an absent part is null.
    Aspect* AspectHealth() const;
    Aspect* AspectCareer() const;
    Aspect* AspectSocial() const;
    Vesk::PowerUpManager* PowerUpManager() const;
    ::BoosterManager* BoosterManager() const;
    ::OfferManager* OfferManager() const;
    ::LivingLife* LivingLife() const;
    ::RoomResources* RoomResources() const;
    ::PlayerAppearanceResource* PlayerAppearanceResource() const;
    // Health, Career, Social.
    std::array<Aspect*, 3> Aspects() const { return {AspectHealth(), AspectCareer(), AspectSocial()}; }
    // The three aspects, then the living life.
    std::vector<UpgradableManager*> MainManagers() const;
    Aspect* GetAspect(::AspectType type) const;

    const Engine::Ref<::Universe>& Universe() const { return universe; }
    void SetUniverse(Engine::Ref<::Universe> owner) { universe = std::move(owner); }
    std::int32_t Index() const { return index; }
    void SetIndex(std::int32_t value) { index = value; }
    bool IsMan() const { return index == 0; }
    State CurrentState() const { return currentState; }
    bool DataDirty() const { return dataDirty; }
    void SetDataDirty(bool dirty) { dataDirty = dirty; }
    void MarkDataDirty() {
        dataDirty = true;
        ++changes;
    }
    // Grows with every change the world's file records (gold, level, experience, purchases,
    // dirty marks): the universe's autosave compares it.
    std::uint64_t ChangeCount() const { return changes; }
    // The graph built by Wakeup; null before.
    Vesk::Parameters* Parameters() const { return parameters.get(); }
    ParameterPtr FinalIncomeParam() const;
    // Made by Wakeup; null before.
    WorldPersistentData* PersistentData() const { return persistentData.get(); }
    WorldDynamicData* DynamicData() const { return dynamicData.get(); }

    std::string DataPath() const;
    // The path the world's file is read from and saved to: DataPath() when its storage opened.
    const std::string& SavePath();
    IGameSettings& DataStorage();
    // Why the world's file could not be read (opening it when needed); none when it was read or
    // absent. Such a file is never saved over.
    std::optional<std::string> DataReadError();

    SecuredDouble Gold();
    void SetGold(SecuredDouble value);
    SecuredDouble Diamond() const;
    void SetDiamond(SecuredDouble value);
    SecuredDouble DisplayGold();
    SecuredDouble DisplayDiamond();
    SecuredInt Level();
    void SetLevel(SecuredInt value);
    SecuredDouble XP();
    void SetXP(SecuredDouble value);
    Tolvane::EventedValue<SecuredDouble>& FlyingGold() { return flyingGold; }
    Tolvane::EventedValue<SecuredDouble>& FlyingDiamond() { return flyingDiamond; }

    void AddGold(SecuredDouble amount);
    void SpendGold(SecuredDouble amount);
    void AddDiamond(SecuredDouble amount);
    void SpendDiamond(SecuredDouble amount);
    void LevelUp();
    void AddXp(SecuredDouble amount);
    void Reset();
    void Prestige() {}
    void Verify() {}

    // Device-clock seconds since the last save while current; 0 when never saved so.
    double TimeSinceLastActive() const;
    bool TimeCheatDetected() const;
    SecuredDouble GetOfflineIncome(double period) const;
    SecuredDouble IncomeForPeriod(double period) const;
    SecuredDouble TimeTravelGold(double seconds) const;
    static SecuredDouble CurrentTimeTravelGold(double seconds);

    void HandleBuyPack(const Inventory::Product& product);
    void TriggerOnChanged(const std::string& state);

    void Bootstrap();
    void Wakeup();
    void Load();
    void Begin();
    void Save();
    void Activate();
    void Deactivate();

    // IUniversalIntervalUpdate.
    void OnUniversalIntervalUpdate(float interval) override;
    // IDMeta.
    std::vector<Entry> Meta() const override;
    // ISelector<Aspect>: "AspectHealth", "AspectCareer", "AspectSocial".
    std::vector<std::string> GetIdentifiers() const override;
    Aspect* Select(std::string_view id) const override;

    Engine::Event<> OnGoldChanged;
    Engine::Event<> OnDiamondChanged;
    Engine::Event<> OnDeactivated;
    Engine::Event<World&, const std::string&> OnChanged;

private:
    // The phases of the parts, as bits: each entry of the part list names the phases it takes.
    static constexpr unsigned kAttachPhase = 1, kWakeupPhase = 2, kLoadPhase = 4, kBeginPhase = 8, kSavePhase = 16;
    static constexpr unsigned kAllPhases = kAttachPhase | kWakeupPhase | kLoadPhase | kBeginPhase | kSavePhase;

    // Runs `run` on every part that takes `phase`, in the world's one part order.
    void ForEachPart(unsigned phase, const std::function<void(IWorldPart&)>& run);
    void InjectParts();

    Engine::Ref<::Universe> universe;
    std::unique_ptr<Vesk::Parameters> parameters;
    std::unique_ptr<BinaryDataStorage> dataStorage;
    std::unique_ptr<WorldPersistentData> persistentData;
    std::unique_ptr<WorldDynamicData> dynamicData;
    Tolvane::EventedValue<SecuredDouble> flyingGold;
    Tolvane::EventedValue<SecuredDouble> flyingDiamond;
    std::int32_t index = 0;
    State currentState = State::None;
    bool dataDirty = false;
    std::uint64_t changes = 0;
    std::optional<SecuredInt> levelCache;
    std::optional<SecuredDouble> xpCache;
};

ENGINE_DESCRIBE_ENUM(World::State, None, Operating, Prestiging, Collapsing);

}  // namespace Vesk
