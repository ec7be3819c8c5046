/*
 * Runs one world's economy: it keeps gold, level and experience in the world's own save file,
 * passes diamonds through to the universe, and moves the world's parts through attach, wake-up,
 * load, begin and save. Wakeup builds the parameter graph and the data objects that Load fills and
 * Begin relies on, so that order is fixed, and currentState stays None until Begin ends. Income,
 * purchases and offline gains read their rates from the graph, and gold is paid out through
 * AddGold and SetGold, which update storage before raising notices. ForEachPart holds the single
 * part order that the phases share.
 */
#include "economy/world/World.h"

#include <algorithm>

#include "economy/items/Aspect.h"
#include "economy/items/BoosterManager.h"
#include "economy/items/Generator.h"
#include "economy/items/LivingLife.h"
#include "economy/items/PowerUpManager.h"
#include "economy/storage/AbstractDataStorage.h"
#include "economy/storage/BinaryDataStorage.h"
#include "economy/storage/FileUtils.h"
#include "economy/storage/SaveWriter.h"
#include "economy/time/TimeUtils.h"
#include "economy/world/Constants.h"
#include "economy/world/Universe.h"
#include "foundation/events/EventDispatcher.h"
#include "foundation/events/EventType.h"
#include "foundation/logging/Logger.h"
#include "platform/assets/AssetValues.h"
#include "platform/runtime/Reflection.h"
#include "presentation/avatar/PlayerAppearanceResource.h"
#include "presentation/rooms/RoomResources.h"
#include "services/offers/OfferManager.h"

// Only the authored fields are listed. The owning universe and the index are set through their
// setters, and run state such as the graph, the caches and the flying amounts is built at run
// time.
ENGINE_REFLECT(Vesk::World) {
    reflect.Base<Engine::Asset>();
    reflect.Implements<IDMeta>();
    reflect.Implements<IUniversalIntervalUpdate>();
    ENGINE_SERIALIZE_FIELD(dataName);
    ENGINE_SERIALIZE_FIELD(powerUpManager);
    ENGINE_SERIALIZE_FIELD(boosterManager);
    ENGINE_SERIALIZE_FIELD(offerManager);
    ENGINE_SERIALIZE_FIELD(aspectHealth);
    ENGINE_SERIALIZE_FIELD(aspectCareer);
    ENGINE_SERIALIZE_FIELD(aspectSocial);
    ENGINE_SERIALIZE_FIELD(livingLife);
    ENGINE_SERIALIZE_FIELD(roomResources);
    ENGINE_SERIALIZE_FIELD(playerAppearanceResource);
    reflect.Factory();
}

namespace Vesk {

namespace {
// Both arrays follow the order of Aspects(): Wakeup, Meta and Select use one index for the name,
// the type and the aspect pointer. Reordering one of them alone would pair an aspect with
// another's identifier or type.
constexpr std::array<const char*, 3> kAspectIds = {"AspectHealth", "AspectCareer", "AspectSocial"};
constexpr std::array<::AspectType, 3> kAspectTypes = {::AspectType::Health, ::AspectType::Career,
                                                      ::AspectType::Social};

void Dispatch(EventType type) { EventDispatcher::Instance().Dispatch(type, Engine::Any()); }

// Built once: the change words go out on every income tick.
const std::string kGoldWord = "gold";

// Items whose condition type is None are left out of the condition passes in InjectParts.
bool HasConditions(const Upgradable& u) { return u.availableConditions.type != AvailableConditions::Type::None; }

// The offer manager sits in services, below the economy, so the world adapts it to its phases.
class OfferPart final : public IWorldPart {
public:
    // The phase methods use the pointer without a check, so Present() has to be asked before this
    // adapter goes into a part list.
    explicit OfferPart(::OfferManager* offers) : offers(offers) {}
    bool Present() const { return offers != nullptr; }
    void OnWorldAttach(const Engine::Ref<World>& world) override { offers->SetWorld(world); }
    void OnWorldWakeup(World&) override { offers->Wakeup(); }
    void OnWorldBegin(World&) override { offers->Begin(); }

private:
    ::OfferManager* offers;
};

// Aspects that cost nothing open once every part has begun.
class FreeAspectsUnlock final : public IWorldPart {
public:
    void OnWorldAttach(const Engine::Ref<World>&) override {}
    // A negative cost counts as free too. Absent aspects are null in the array and are skipped.
    void OnWorldBegin(World& world) override {
        for (Aspect* aspect : world.Aspects()) {
            if (aspect && aspect->unlockCost <= 0.0) aspect->IsUnlocked().SetValue(true);
        }
    }
};
}  // namespace

// The constructor and destructor are defined here because the header only forward-declares
// BinaryDataStorage, and a unique_ptr needs the complete type to delete it.
World::World() = default;
World::~World() = default;

// Null while there is no universe, so callers such as CurrentTimeTravelGold need a fallback.
World* World::Current() {
    ::Universe* owner = ::Universe::Instance();
    return owner ? owner->World() : nullptr;
}

Aspect* World::AspectHealth() const { return aspectHealth.Get(); }
Aspect* World::AspectCareer() const { return aspectCareer.Get(); }
Aspect* World::AspectSocial() const { return aspectSocial.Get(); }
Vesk::PowerUpManager* World::PowerUpManager() const { return powerUpManager.Get(); }
::BoosterManager* World::BoosterManager() const { return boosterManager.Get(); }
::OfferManager* World::OfferManager() const { return offerManager.Get(); }
::LivingLife* World::LivingLife() const { return livingLife.Get(); }
::RoomResources* World::RoomResources() const { return roomResources.Get(); }
::PlayerAppearanceResource* World::PlayerAppearanceResource() const { return playerAppearanceResource.Get(); }

// Absent parts are kept as null entries: a world without a living life still returns four entries,
// the last one null. Callers check each pointer.
std::vector<UpgradableManager*> World::MainManagers() const {
    std::vector<UpgradableManager*> managers;
    for (Aspect* a : Aspects()) managers.push_back(a);
    managers.push_back(LivingLife());
    return managers;
}

Aspect* World::GetAspect(::AspectType type) const {
    switch (type) {
        case ::AspectType::Health: return AspectHealth();
        case ::AspectType::Career: return AspectCareer();
        case ::AspectType::Social: return AspectSocial();
        default: return nullptr;
    }
}

// Null before Wakeup has built the graph.
ParameterPtr World::FinalIncomeParam() const { return parameters ? parameters->FinalIncome() : nullptr; }

std::string World::DataPath() const { return FileUtils::GetDocumentPath(dataName); }

const std::string& World::SavePath() {
    // Called for its side effect: it creates dataStorage, which the next line dereferences.
    DataStorage();
    return dataStorage->Path();
}

IGameSettings& World::DataStorage() {
    // Opened on first use and kept from then on. Wakeup does not replace it, so amounts held in
    // memory survive a new wake-up, and a dataName changed after the first use no longer has an
    // effect.
    if (!dataStorage) dataStorage = std::make_unique<BinaryDataStorage>(DataPath());
    return *dataStorage;
}

std::optional<std::string> World::DataReadError() {
    DataStorage();
    return dataStorage->ReadError();
}

// ---- money -------------------------------------------------------------------------------

SecuredDouble World::Gold() { return DataStorage().Gold(); }

void World::SetGold(SecuredDouble value) {
    // Stored before the notices go out, so a handler that reads Gold() sees the new amount. The
    // old value is not compared: setting the same amount still counts as a change and raises every
    // notice, which the FlyingGold handler depends on.
    DataStorage().SetGold(value);
    ++changes;
    OnGoldChanged.Invoke();
    Dispatch(EventType::GoldChanged);
    OnChanged.Invoke(*this, kGoldWord);
}

SecuredDouble World::Diamond() const {
    ::Universe* owner = universe.Get();
    // A world that has no universe reads as 0 diamonds.
    return owner ? owner->Diamond() : SecuredDouble(0.0);
}

void World::SetDiamond(SecuredDouble value) {
    // The changes counter is left alone because the amount belongs to the universe, not to this
    // world's file.
    if (::Universe* owner = universe.Get()) owner->SetDiamond(value);
    OnDiamondChanged.Invoke();
    OnChanged.Invoke(*this, "diamond");
}

// With 500 gold and 120 in flight this shows 380; with 100 gold and 130 in flight it shows 0
// instead of -30.
SecuredDouble World::DisplayGold() { return SecuredDouble::Max(SecuredDouble(0.0), Gold() - flyingGold.value()); }

SecuredDouble World::DisplayDiamond() {
    return SecuredDouble::Max(SecuredDouble(0.0), Diamond() - flyingDiamond.value());
}

SecuredInt World::Level() {
    // The cache is filled on the first read, and Wakeup does not clear it. Changes have to go
    // through SetLevel, which updates storage and cache together; a direct write to the storage
    // would leave an old level here.
    if (!levelCache) levelCache = DataStorage().Level();
    return *levelCache;
}

void World::SetLevel(SecuredInt value) {
    DataStorage().SetLevel(value);
    ++changes;
    levelCache = value;
    Dispatch(EventType::LevelChanged);
    OnChanged.Invoke(*this, "level");
}

SecuredDouble World::XP() {
    if (!xpCache) xpCache = DataStorage().XP();
    return *xpCache;
}

void World::SetXP(SecuredDouble value) {
    DataStorage().SetXP(value);
    ++changes;
    // Updated before the notices, so handlers reading XP() get the new value and not the cached
    // old one.
    xpCache = value;
    Dispatch(EventType::XpChanged);
    OnChanged.Invoke(*this, "xp");
}

void World::AddGold(SecuredDouble amount) {
    // The test looks at the unrounded amount: 0.4 passes, rounds to 0 and leaves the gold as it
    // was, yet still raises the change notices.
    if (amount > 0) SetGold(Gold() + amount.Round());
}

void World::SpendGold(SecuredDouble amount) {
    if (amount > 0) SetGold(Gold() - amount.Round());
}

void World::AddDiamond(SecuredDouble amount) {
    // Leaves before any notice, so an amount of 0 or less is silent.
    if (!(amount > 0)) return;
    if (::Universe* owner = universe.Get()) owner->SetDiamond(owner->Diamond() + amount.Round());
    OnDiamondChanged.Invoke();
    OnChanged.Invoke(*this, "diamond");
}

void World::SpendDiamond(SecuredDouble amount) {
    if (!(amount > 0)) return;
    if (::Universe* owner = universe.Get()) owner->SetDiamond(owner->Diamond() - amount.Round());
    OnDiamondChanged.Invoke();
    OnChanged.Invoke(*this, "diamond");
}

void World::LevelUp() { SetLevel(Level() + SecuredInt(1)); }

void World::AddXp(SecuredDouble amount) {
    if (amount > 0) SetXP(XP() + amount.Round());
}

// Only the experience returns to 0; gold, diamonds and level are untouched.
void World::Reset() { SetXP(SecuredDouble(0.0)); }

// ---- time and income ---------------------------------------------------------------------

double World::TimeSinceLastActive() const {
    const double last = persistentData ? persistentData->LastActiveTime() : 0.0;
    // Negative when the clock was set back: last 1000 and now 900 give -100. GetOfflineIncome
    // turns such a period into 0.
    return last > 0.0 ? TimeUtils::CurrentSeconds() - last : 0.0;
}

bool World::TimeCheatDetected() const {
    const double last = persistentData ? persistentData->LastActiveTime() : 0.0;
    // Strictly earlier: a clock standing exactly at the last saved time is accepted.
    return TimeUtils::CurrentSeconds() < last;
}

SecuredDouble World::IncomeForPeriod(double period) const {
    // The conditional makes a temporary pointer, and binding it to a const reference keeps it
    // alive to the end of the function.
    const ParameterPtr& node = parameters ? parameters->FinalIncomeNoVideo() : nullptr;
    if (!node) return SecuredDouble(0.0);
    return node->Value() * SecuredDouble(period);
}

SecuredDouble World::TimeTravelGold(double seconds) const {
    const ParameterPtr& rate = parameters ? parameters->FinalIncomeNoVideo() : nullptr;
    // The floor of 1 per second also covers a missing graph: a rate of 0.25 over 3600 s gives
    // 3600, a rate of 5 gives 18000. The result is not rounded here; AddGold rounds it when it is
    // paid.
    const SecuredDouble perSecond = SecuredDouble::Max(SecuredDouble(1.0), rate ? rate->Value() : SecuredDouble(0.0));
    return perSecond * SecuredDouble(seconds);
}

SecuredDouble World::CurrentTimeTravelGold(double seconds) {
    if (const World* world = Current()) return world->TimeTravelGold(seconds);
    return SecuredDouble(1.0) * SecuredDouble(seconds);
}

SecuredDouble World::GetOfflineIncome(double period) const {
    // Periods below the minimum, negative ones included, end here.
    if (period < Constants::OfflineMinDuration) return SecuredDouble(0.0);
    // At 10 gold per second, an absence of 7200 s is cut to 3600 s: 36000 times one twelfth gives
    // 3000.
    SecuredDouble income =
        IncomeForPeriod(std::min(period, Constants::OfflineMaxDuration)) * SecuredDouble(Constants::OfflineFactor);
    return SecuredDouble::Max(income, SecuredDouble(0.0)).Round();
}

void World::OnUniversalIntervalUpdate(float) {
    // By reference: the tick runs every second for the whole session.
    if (!parameters) return;
    // Going through AddGold means that an income of 0 or less raises no notices on the tick.
    if (const ParameterPtr& income = parameters->FinalIncome()) AddGold(income->Value());
}

// ---- purchases ---------------------------------------------------------------------------

void World::HandleBuyPack(const Inventory::Product& product) {
    Logger::Log<World>("World {0}: HandleBuyPack {1}", index, product.ID());
    // Counted for the purchase itself, because of the grants below only time travel calls one of
    // this world's counting setters.
    ++changes;
    // The state leaves None only at the end of Begin. Past this check the graph therefore exists,
    // which the multiplier step relies on without testing parameters.
    if (currentState == State::None) {
        Logger::Error<World>("World {0}: HandleBuyPack refused, state {1}", index, Engine::Enums::Text(currentState));
        return;
    }
    // The grants are independent, and one product may carry several. Time travel is paid first, at
    // the rate in force before this product's own multiplier joins the graph.
    if (const std::int32_t seconds = product.TimeTravelDuration(); seconds > 0) {
        AddGold(TimeTravelGold(static_cast<double>(seconds)));
    }
    if (Vesk::PowerUpManager* powerUps = PowerUpManager()) {
        // A running power-up keeps its start and only lasts longer.
        if (const std::int32_t seconds = product.X50GoldDuration(); seconds > 0 && powerUps->VideoGoldX50()) {
            powerUps->VideoGoldX50()->ExtendDuration(SecuredDouble(static_cast<double>(seconds)));
        }
        if (const std::int32_t seconds = product.X10GoldDuration(); seconds > 0 && powerUps->VideoGoldX10()) {
            powerUps->VideoGoldX10()->ExtendDuration(SecuredDouble(static_cast<double>(seconds)));
        }
    }
    if (std::shared_ptr<Parameter> multiplier = product.PermanentGoldMultiplier()) {
        if (const auto& product_ = parameters->IncomeMultiplierProduct()) product_->AddParameter(multiplier);
    }
}

// Raises the notice alone: no change is counted and the world is not marked dirty.
void World::TriggerOnChanged(const std::string& state) { OnChanged.Invoke(*this, state); }

// ---- phases ------------------------------------------------------------------------------

void World::Bootstrap() {
    // Wakeup makes the objects that Load binds records to, and Begin starts the parts on what was
    // loaded. Running it again rebuilds the graph and the data objects from the start.
    Wakeup();
    Load();
    Begin();
}

void World::InjectParts() {
    const auto aspects = Aspects();
    Vesk::PowerUpManager* powerUps = PowerUpManager();
    // Uses parameters unchecked, so Wakeup has to create the graph before calling this.
    if (powerUps) parameters->Inject(*powerUps);
    for (Aspect* aspect : aspects) {
        if (aspect) parameters->Inject(*aspect);
    }
    if (::LivingLife* living = LivingLife()) parameters->Inject(*living);
    if (powerUps) {
        for (PowerUp* p : powerUps->PowerUps()) {
            if (p) parameters->Inject(*p);
        }
    }
    for (Aspect* aspect : aspects) {
        if (!aspect) continue;
        for (const auto& g : aspect->generators) {
            if (g) parameters->Inject(*g);
        }
    }
    // A second pass over the aspects, so the generators of all three have been injected before the
    // first generator condition is.
    for (Aspect* aspect : aspects) {
        if (!aspect) continue;
        for (const auto& g : aspect->generators) {
            if (g && HasConditions(*g)) parameters->Inject(g->availableConditions);
        }
    }
    if (::LivingLife* living = LivingLife()) {
        // The list is taken once so that both passes, items and then conditions, walk the same
        // items.
        const auto items = living->livingItems();
        for (const auto& item : items) {
            if (item) parameters->Inject(*item);
        }
        for (const auto& item : items) {
            if (item && HasConditions(*item)) parameters->Inject(item->availableConditions);
        }
    }
    if (::BoosterManager* boosters = BoosterManager()) {
        for (const auto& b : boosters->boosters) {
            if (b) parameters->Inject(*b);
        }
        for (const auto& b : boosters->boosters) {
            if (b && HasConditions(*b)) parameters->Inject(b->availableConditions);
        }
    }
}

// Every phase walks this one list in order and takes the entries marked with it. A new part joins
// with one line. The booster manager wakes after the living life yet loads, begins and saves before
// the aspects; the offers wake before the appearance but begin last, once free aspects are open.
void World::ForEachPart(unsigned phase, const std::function<void(IWorldPart&)>& run) {
    // The two adapters live on the stack for this one call, so nothing may keep a pointer to them
    // after a phase has run.
    OfferPart offers(OfferManager());
    FreeAspectsUnlock freeAspects;
    IWorldPart* const offerPart = offers.Present() ? &offers : nullptr;
    struct Step {
        IWorldPart* part;
        unsigned phases;
    };
    // A fixed list: the save phase walks it every minute.
    const std::array<Step, 11> steps = {{
        {PowerUpManager(), kAllPhases},
        {BoosterManager(), kAllPhases & ~kWakeupPhase},
        {AspectHealth(), kAllPhases},
        {AspectCareer(), kAllPhases},
        {AspectSocial(), kAllPhases},
        {LivingLife(), kAllPhases},
        {BoosterManager(), kWakeupPhase},
        {offerPart, kAttachPhase | kWakeupPhase},
        {dynamic_cast<IWorldPart*>(playerAppearanceResource.GetObject()), kAllPhases},
        {&freeAspects, kBeginPhase},
        {offerPart, kBeginPhase},
    }};
    // Absent parts, and an appearance resource that is not an IWorldPart, are null in the table
    // and are skipped here.
    for (const Step& step : steps) {
        // The booster manager's first entry has mask 31 & ~2 = 29. In the wake-up phase 29 & 2 is
        // 0, so it is passed over, and its later entry with mask 2 runs instead. Together the two
        // masks cover each phase once; overlapping masks would run a part twice.
        if (step.part && (step.phases & phase) != 0) run(*step.part);
    }
}

void World::Wakeup() {
    // Set first, so Save and HandleBuyPack refuse to work while the data objects and the graph are
    // being replaced.
    currentState = State::None;
    persistentData = std::make_unique<WorldPersistentData>(*this);
    dynamicData = std::make_unique<WorldDynamicData>(*this);
    const auto aspects = Aspects();
    for (std::size_t i = 0; i < aspects.size(); ++i) {
        if (!aspects[i]) continue;
        aspects[i]->SetIndex(static_cast<std::int32_t>(i));
        aspects[i]->SetAspectType(kAspectTypes[i]);
    }

    // A fresh graph drops whatever earlier purchases or a previous wake-up had added to the old
    // one.
    parameters = std::make_unique<Vesk::Parameters>();
    parameters->SetWorld(Engine::Ref<World>(this));
    if (::Universe* owner = universe.Get()) {
        if (owner->TapSpeedMultiplier()) parameters->CombinedSpeedMultiplier()->AddParameter(owner->TapSpeedMultiplier());
    }

    const Engine::Ref<World> self(this);
    // Parts learn their world before the graph is injected, and both are in place by the time
    // their wake-up runs.
    ForEachPart(kAttachPhase, [&self](IWorldPart& part) { part.OnWorldAttach(self); });
    InjectParts();
    ForEachPart(kWakeupPhase, [this](IWorldPart& part) { part.OnWorldWakeup(*this); });
    // The boosters join the graph once more in the order their wake-up sorted them.
    if (::BoosterManager* boosters = BoosterManager()) {
        for (const auto& b : boosters->SortedBoosters()) {
            if (b) parameters->Inject(*b);
        }
    }

    // Each change of an amount in flight re-announces the amount, so displays that show the
    // amount minus what is still flying refresh.
    flyingGold.OnValueChanged.Clear();
    // Added after a Clear, so a repeated Wakeup leaves one handler and not two. Writing the
    // unchanged gold back is enough to refresh displays, since SetGold does not compare values; it
    // also counts as a change.
    flyingGold.OnValueChanged.Add(this, "FlyingGoldChanged", [this] { SetGold(Gold()); });
    flyingDiamond.OnValueChanged.Clear();
    flyingDiamond.OnValueChanged.Add(this, "FlyingDiamondChanged", [this] {
        if (::Universe* owner = universe.Get()) owner->SetDiamond(owner->Diamond());
        OnDiamondChanged.Invoke();
        OnChanged.Invoke(*this, "diamond");
    });
}

void World::Load() {
    IGameSettings& file = DataStorage();
    // The test is for the slot, not the amount: a player who has spent down to 0 gold gets no new
    // grant. The notices go out before the parts have loaded.
    if (!file.HasData(AbstractDataStorage::KeyGold)) SetGold(SecuredDouble(100.0));
    ForEachPart(kLoadPhase, [&file](IWorldPart& part) { part.OnWorldLoad(file); });
    // Bound after the parts have loaded, so the stored LastActiveTime is not available to them
    // during the load phase, only from Begin on. Without a record the fresh object made by Wakeup
    // stays.
    if (PersistentRecord record = file.GetData(WorldPersistentData::PersistentKey)) {
        persistentData->BindPersistentData(record.get());
    }
}

void World::Begin() {
    dynamicData->OnWorldBegin();
    ForEachPart(kBeginPhase, [this](IWorldPart& part) { part.OnWorldBegin(*this); });
    // Set last: a Save requested by a part while it begins still does nothing.
    currentState = State::Operating;
}

void World::Save() {
    // Before Begin has finished the parts may not hold their loaded values yet, and storing them
    // would overwrite good records.
    if (currentState == State::None) return;
    IGameSettings& file = DataStorage();
    ForEachPart(kSavePhase, [&file](IWorldPart& part) { part.OnWorldSave(file); });
    // The latest time ever saved: a clock set back for a session must not make the next honest
    // launch look like a long absence.
    if (Current() == this) {
        // With 5000 saved and the clock set back to 3000, 5000 stays. A later start at 5600 then
        // counts 600 s away, where a stored 3000 would have counted 2600.
        persistentData->SetLastActiveTime(std::max(persistentData->LastActiveTime(), TimeUtils::CurrentSeconds()));
    }
    // Stored after the time was updated; the other way round the file would carry the previous
    // LastActiveTime.
    file.Store(*persistentData);
    // Serialised here, written by the writer thread; a failure comes back through the universe.
    SaveWriter::Instance().EnqueueKept(dataStorage->Path(), dataStorage->KeptSnapshot());
    // Cleared once the snapshot is handed over, not when it has reached the disk.
    dataDirty = false;
}

// Needs Wakeup to have run, as persistentData is null before it.
void World::Activate() { persistentData->SetVisited(); }

void World::Deactivate() {
    // Save records LastActiveTime only for the current world, so this has to run before the
    // universe moves on to another one. Handlers of OnDeactivated run after the save has been
    // queued.
    Save();
    OnDeactivated.Invoke();
}

// ---- identifiers -------------------------------------------------------------------------

std::vector<IDMeta::Entry> World::Meta() const {
    std::vector<Entry> meta;
    const auto aspects = Aspects();
    for (std::size_t i = 0; i < aspects.size(); ++i) {
        // An absent part is still listed under its identifier, with an empty reference.
        meta.emplace_back(kAspectIds[i], Engine::Ref<Engine::Object>(aspects[i]));
    }
    meta.emplace_back("PowerUpManager", Engine::Ref<Engine::Object>(PowerUpManager()));
    meta.emplace_back("BoosterManager", Engine::Ref<Engine::Object>(BoosterManager()));
    meta.emplace_back("OfferManager", Engine::Ref<Engine::Object>(OfferManager()));
    meta.emplace_back("LivingLife", Engine::Ref<Engine::Object>(LivingLife()));
    return meta;
}

std::vector<std::string> World::GetIdentifiers() const { return {kAspectIds.begin(), kAspectIds.end()}; }

Aspect* World::Select(std::string_view id) const {
    const auto aspects = Aspects();
    // The comparison is exact, including case. Null can mean an unknown identifier or an aspect
    // this world does not have.
    for (std::size_t i = 0; i < kAspectIds.size(); ++i) {
        if (id == kAspectIds[i]) return aspects[i];
    }
    return nullptr;
}

}  // namespace Vesk
