#pragma once
// Vesk::PowerUpManager: the eight power-ups of one world, their phases, saving and the advert
// hold. Every loop runs over PowerUps(): video gold, x4, x10, x50, cost reducer, workout, career,
// social (a slot the asset leaves empty is skipped).
//
// - Wakeup: each power-up gets this manager and wakes; then the manager listens to
//   Mediation::AdShown and AdDismissed (until UnRegisterAdEvents or its destruction).
// - Load(file): remembers the file; each power-up's saved end time is bound (a foreign record is
//   ignored); nothing starts here: ResumeAndPenaltyPowerUps(penalty) resumes those with time left
//   and, with the penalty (the clock was set back), logs "Time cheat detected" and cuts every
//   running one to one second.
// - Save(file) stores each power-up's record; the caller writes the file.
// - Advert hold: AdShown logs "OnAdShown" and holds the remaining time of every running
//   power-up; AdDismissed logs "OnAdDismissed" and gives each held power-up its held time again
//   (restarting one that ended meanwhile), plus whatever was granted to it during the advert
//   (Activate or ExtendDuration while held), so that a reward is never wiped by the restore.
// - Prestige ends every running power-up and removes every record from the file.
// Main thread only.
#include <array>
#include <vector>

#include "economy/items/PowerUp.h"
#include "economy/storage/IPersistentDataStorage.h"
#include "economy/world/IWorldPart.h"
#include "foundation/reflection/IDMeta.h"
#include "platform/assets/Asset.h"
#include "platform/core/Ref.h"
#include "services/ads/Mediation.h"

namespace Vesk {

class World;
class Parameters;

class PowerUpManager : public Engine::Asset, public IDMeta, public IWorldPart {
public:
    // A power-up held during an advert: its remaining time when the advert began, and the seconds
    // granted to it while the advert was showing.
    struct PD {
        Engine::Ref<PowerUp> powerUp;
        double remaining = 0.0;
        double granted = 0.0;
    };

    PowerUpManager();
    ~PowerUpManager() override;

    PowerUp* VideoGold() const { return goldPowerUp.Get(); }
    PowerUp* VideoGoldX4() const { return goldPowerUpX4.Get(); }
    PowerUp* VideoGoldX10() const { return goldPowerUpX10.Get(); }
    PowerUp* VideoGoldX50() const { return goldPowerUpX50.Get(); }
    PowerUp* CostReducer() const { return costPowerUp.Get(); }
    PowerUp* WorkoutPowerUp() const { return workoutPowerUp.Get(); }
    PowerUp* CareerPowerUp() const { return careerPowerUp.Get(); }
    PowerUp* SocialPowerUp() const { return socialPowerUp.Get(); }
    std::array<PowerUp*, 8> PowerUps() const;

    IPersistentDataStorage* DataStorage() const { return dataStorage; }
    const Engine::Ref<Vesk::World>& World() const { return world; }
    void SetWorld(Engine::Ref<Vesk::World> owner) { world = std::move(owner); }
    const std::vector<PD>& Held() const { return ps; }

    void Wakeup();
    void Load(IPersistentDataStorage& file);
    void ResumeAndPenaltyPowerUps(bool penalty);
    void PenaltyForTimeCheat();
    void Save(IPersistentDataStorage& file);
    void Save();
    void OnAdShown(Mediation::AdType type);
    void OnAdDismissed(Mediation::AdType type);
    void UnRegisterAdEvents();
    void Prestige();
    void BindParameters(Parameters&) {}
    void Verify() {}

    void OnWorldAttach(const Engine::Ref<Vesk::World>& owner) override { SetWorld(owner); }
    void OnWorldWakeup(Vesk::World&) override { Wakeup(); }
    void OnWorldLoad(IPersistentDataStorage& file) override { Load(file); }
    // Power-ups resume at the world's begin, and a detected time cheat costs their time.
    void OnWorldBegin(Vesk::World& owner) override;
    void OnWorldSave(IPersistentDataStorage&) override { Save(); }

    // Called by a power-up that was granted time (Activate, ExtendDuration).
    void OnGranted(const PowerUp& powerUp, SecuredDouble seconds);

    // IDMeta.
    std::vector<Entry> Meta() const override;

    // Authored.
    Engine::Ref<PowerUp> goldPowerUp;
    Engine::Ref<PowerUp> goldPowerUpX4;
    Engine::Ref<PowerUp> goldPowerUpX10;
    Engine::Ref<PowerUp> goldPowerUpX50;
    Engine::Ref<PowerUp> costPowerUp;
    Engine::Ref<PowerUp> workoutPowerUp;
    Engine::Ref<PowerUp> careerPowerUp;
    Engine::Ref<PowerUp> socialPowerUp;

private:
    IPersistentDataStorage* dataStorage = nullptr;
    Engine::Ref<Vesk::World> world;
    std::vector<PD> ps;
    bool holding = false;
};

}  // namespace Vesk
