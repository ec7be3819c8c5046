#pragma once
// PowerupViewActivator: the offer button of one power-up that is not running. After an idle time
// drawn from idleTime (scaled frame time, counted only while the power-up is off) it pops up for
// WaitDuration seconds with an emptying ring, if it is not hidden and (unless requireRVAvailable
// is off) a rewarded video is ready; otherwise the offer waits until both hold. A tap during the
// offer plays a rewarded video (videoType), and only its reward starts the power-up, for its full
// duration. The power-up starting by any road ends the offer at once.
// `videoing` is one flag for every offer button: while one video is under way no button starts
// another.
// Main thread only.
#include "foundation/math/RangeFloat.h"
#include "services/ads/Mediation.h"
#include "ui/main/PowerupViewBase.h"

class PowerupViewActivator : public PowerupViewBase {
public:
    PowerupViewActivator() = default;
    PowerupViewActivator(const PowerupViewActivator& other)
        : PowerupViewBase(other),
          videoType(other.videoType),
          requireRVAvailable(other.requireRVAvailable),
          WaitDuration(other.WaitDuration),
          idleTime(other.idleTime) {}

    Mediation::RewardType videoType = Mediation::RewardType::Powerup;
    bool requireRVAvailable = true;
    float WaitDuration = 4.0f;
    Tolvane::RangeFloat idleTime;

    static inline bool videoing = false;

    bool Waiting() const { return waiting; }
    float IdleMaxTime() const { return idleMaxTime; }
    float IdleTimed() const { return idleTimed; }

    void BeginWait();
    void EndWait();
    void ResetIdleTimed();
    void TryWatchVideo();
    void DebugEndIdling() { idleTimed = idleMaxTime; }

    void DetachFromPowerup() override;
    void AttachToPowerup() override;
    void OnPressed() override;

protected:
    void Update() override;

private:
    void OnPowerUpChanged(Vesk::PowerUp& powerUp, const std::string& word);

    float idleMaxTime = 0.0f;
    float idleTimed = 0.0f;
    float waitDuration = 0.0f;
    float waitLeft = 0.0f;
    bool waiting = false;
    Engine::Ref<Vesk::PowerUp> attached;
};
