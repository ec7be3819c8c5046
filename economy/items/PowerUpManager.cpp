/*
 * Runs a world's power-ups as one group: wakes them, binds their saved end times, resumes them
 * when the world begins and stores them again. Loading only fills in end times, so it has to come
 * before the resume. While an advert shows, a list of held entries records what the running
 * power-ups had left and what they gain meanwhile, and the dismissal turns those entries back into
 * running time. The storage given to Load is kept for later saves and for prestige.
 */
#include "economy/items/PowerUpManager.h"

#include "economy/world/World.h"
#include "foundation/logging/Logger.h"
#include "foundation/reflection/IdentifierAttributes.h"
#include "platform/assets/AssetValues.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Reflection.h"

ENGINE_REFLECT(Vesk::PowerUpManager) {
    using Vesk::PropertyIdentifierAttribute;
    reflect.Base<Engine::Asset>();
    reflect.Implements<IDMeta>();
    ENGINE_SERIALIZE_FIELD(goldPowerUp);
    ENGINE_SERIALIZE_FIELD(goldPowerUpX4);
    ENGINE_SERIALIZE_FIELD(goldPowerUpX10);
    ENGINE_SERIALIZE_FIELD(goldPowerUpX50);
    ENGINE_SERIALIZE_FIELD(costPowerUp);
    ENGINE_SERIALIZE_FIELD(workoutPowerUp);
    ENGINE_SERIALIZE_FIELD(careerPowerUp);
    ENGINE_SERIALIZE_FIELD(socialPowerUp);
    ENGINE_PROPERTY(VideoGold).Mark(PropertyIdentifierAttribute());
    ENGINE_PROPERTY(VideoGoldX4).Mark(PropertyIdentifierAttribute());
    ENGINE_PROPERTY(VideoGoldX10).Mark(PropertyIdentifierAttribute());
    ENGINE_PROPERTY(VideoGoldX50).Mark(PropertyIdentifierAttribute());
    ENGINE_PROPERTY(CostReducer).Mark(PropertyIdentifierAttribute());
    ENGINE_PROPERTY(WorkoutPowerUp).Mark(PropertyIdentifierAttribute());
    ENGINE_PROPERTY(CareerPowerUp).Mark(PropertyIdentifierAttribute());
    ENGINE_PROPERTY(SocialPowerUp).Mark(PropertyIdentifierAttribute());
    reflect.Factory();
}

namespace Vesk {

PowerUpManager::PowerUpManager() = default;

// The advert notices are process-wide: a manager that goes away must not stay subscribed.
PowerUpManager::~PowerUpManager() { UnRegisterAdEvents(); }

std::array<PowerUp*, 8> PowerUpManager::PowerUps() const {
    return {VideoGold(),  VideoGoldX4(),    VideoGoldX10(),  VideoGoldX50(),
            CostReducer(), WorkoutPowerUp(), CareerPowerUp(), SocialPowerUp()};
}

void PowerUpManager::Wakeup() {
    for (PowerUp* p : PowerUps()) {
        if (!p) continue;
        p->SetManager(Engine::Ref<PowerUpManager>(this));
        p->Wakeup();
    }
    // Removed first: a second wake-up must not hold every advert twice.
    UnRegisterAdEvents();
    Mediation::AdShown.Add<&PowerUpManager::OnAdShown>(this);
    Mediation::AdDismissed.Add<&PowerUpManager::OnAdDismissed>(this);
}

void PowerUpManager::Load(IPersistentDataStorage& file) {
    // Kept as a plain pointer without ownership: the storage must stay alive for as long as Save()
    // or Prestige() may use it.
    dataStorage = &file;
    for (PowerUp* p : PowerUps()) {
        if (!p) continue;
        if (PersistentRecord record = file.GetData(p->Key())) p->BindPersistentData(record.get());
    }
}

void PowerUpManager::OnWorldBegin(Vesk::World& owner) { ResumeAndPenaltyPowerUps(owner.TimeCheatDetected()); }

void PowerUpManager::ResumeAndPenaltyPowerUps(bool penalty) {
    for (PowerUp* p : PowerUps()) {
        if (p) p->Resume();
    }
    // The penalty comes after the resume because it only touches running power-ups. One with 600
    // seconds left is first started for 600, then cut to 1.
    if (!penalty) return;
    Engine::Log::Error("Time cheat detected");
    PenaltyForTimeCheat();
}

void PowerUpManager::PenaltyForTimeCheat() {
    for (PowerUp* p : PowerUps()) {
        if (p) p->PenaltyForTimeCheat();
    }
}

void PowerUpManager::Save(IPersistentDataStorage& file) {
    for (PowerUp* p : PowerUps()) {
        if (p) file.Store(*p);
    }
}

void PowerUpManager::Save() {
    if (dataStorage) Save(*dataStorage);
}

void PowerUpManager::OnAdShown(Mediation::AdType) {
    Logger::Log<PowerUpManager>("OnAdShown");
    // Entries of an earlier advert are dropped, so the list describes this advert alone.
    ps.clear();
    for (PowerUp* p : PowerUps()) {
        if (p && p->Activated()) ps.push_back(PD{Engine::Ref<PowerUp>(p), p->Remaining().Value(), 0.0});
    }
    holding = true;
}

void PowerUpManager::OnAdDismissed(Mediation::AdType) {
    Logger::Log<PowerUpManager>("OnAdDismissed");
    // The restore itself grants nothing: the hold ends before the power-ups are touched.
    holding = false;
    // The entries move to a local list, so whatever the restore sets off cannot change the list
    // being walked. With ps empty, a second dismissal without a new advert restores nothing.
    const std::vector<PD> held = std::move(ps);
    ps.clear();
    for (const PD& entry : held) {
        // With 100 seconds left when the advert began and 60 granted during it, the power-up runs
        // 160 seconds from now, however long the advert took.
        if (PowerUp* p = entry.powerUp.Get()) p->EnsureRemaining(SecuredDouble(entry.remaining + entry.granted));
    }
}

void PowerUpManager::OnGranted(const PowerUp& powerUp, SecuredDouble seconds) {
    // A power-up that was off when the advert began has no entry. Its grant is not recorded here,
    // and the dismissal leaves it as it is.
    if (!holding) return;
    for (PD& entry : ps) {
        if (entry.powerUp.Get() == &powerUp) entry.granted += seconds.Value();
    }
}

void PowerUpManager::UnRegisterAdEvents() {
    Mediation::AdShown.Remove<&PowerUpManager::OnAdShown>(this);
    Mediation::AdDismissed.Remove<&PowerUpManager::OnAdDismissed>(this);
}

void PowerUpManager::Prestige() {
    for (PowerUp* p : PowerUps()) {
        if (!p) continue;
        // Deactivate reports an error for a power-up that is off, hence the test. The record is
        // removed in either case.
        if (p->Activated()) p->Deactivate();
        if (dataStorage) dataStorage->RemoveData(p->Key());
    }
}

std::vector<IDMeta::Entry> PowerUpManager::Meta() const {
    std::vector<Entry> entries;
    for (PowerUp* p : PowerUps()) {
        if (p) entries.emplace_back(p->Key(), Engine::Ref<Engine::Object>(p));
    }
    return entries;
}

}  // namespace Vesk
