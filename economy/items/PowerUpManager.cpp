#include "economy/items/PowerUpManager.h"

#include "economy/world/World.h"
#include "foundation/logging/Logger.h"
#include "foundation/reflection/IdentifierAttributes.h"
#include "platform/assets/AssetValues.h"
#include "platform/runtime/Log.h"

ENGINE_REFLECT(Vesk::PowerUpManager) {
    using R = Vesk::PowerUpManager;
    using Vesk::PropertyIdentifierAttribute;
    reflect.Base<Engine::Asset>();
    reflect.Implements<IDMeta>();
    Engine::SerializeField(reflect, "goldPowerUp", &R::goldPowerUp);
    Engine::SerializeField(reflect, "goldPowerUpX4", &R::goldPowerUpX4);
    Engine::SerializeField(reflect, "goldPowerUpX10", &R::goldPowerUpX10);
    Engine::SerializeField(reflect, "goldPowerUpX50", &R::goldPowerUpX50);
    Engine::SerializeField(reflect, "costPowerUp", &R::costPowerUp);
    Engine::SerializeField(reflect, "workoutPowerUp", &R::workoutPowerUp);
    Engine::SerializeField(reflect, "careerPowerUp", &R::careerPowerUp);
    Engine::SerializeField(reflect, "socialPowerUp", &R::socialPowerUp);
    reflect.Property("VideoGold", &R::VideoGold).Mark(PropertyIdentifierAttribute());
    reflect.Property("VideoGoldX4", &R::VideoGoldX4).Mark(PropertyIdentifierAttribute());
    reflect.Property("VideoGoldX10", &R::VideoGoldX10).Mark(PropertyIdentifierAttribute());
    reflect.Property("VideoGoldX50", &R::VideoGoldX50).Mark(PropertyIdentifierAttribute());
    reflect.Property("CostReducer", &R::CostReducer).Mark(PropertyIdentifierAttribute());
    reflect.Property("WorkoutPowerUp", &R::WorkoutPowerUp).Mark(PropertyIdentifierAttribute());
    reflect.Property("CareerPowerUp", &R::CareerPowerUp).Mark(PropertyIdentifierAttribute());
    reflect.Property("SocialPowerUp", &R::SocialPowerUp).Mark(PropertyIdentifierAttribute());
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
    const std::vector<PD> held = std::move(ps);
    ps.clear();
    for (const PD& entry : held) {
        if (PowerUp* p = entry.powerUp.Get()) p->EnsureRemaining(SecuredDouble(entry.remaining + entry.granted));
    }
}

void PowerUpManager::OnGranted(const PowerUp& powerUp, SecuredDouble seconds) {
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
