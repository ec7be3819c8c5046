#pragma once
// PowerupViewTimer: the badge of the running power-ups. It watches its selector's power-up and
// the additional ones, is visible exactly while one of them runs, and shows the running one with
// the largest factor (the first in list order among equals; the first of the list when none
// runs): the ring is its remaining share of the full duration, the text its remaining time,
// rewritten every second of game time while the badge is enabled (while nothing is drawn, in the
// first frame drawn again) and at every "state" change.
// Attaching refreshes ring and text at once, so a badge attached to a running power-up never
// shows a stale time.
// Main thread only.
#include <string>
#include <vector>

#include "economy/items/PowerUpSelector.h"
#include "platform/core/Ref.h"
#include "platform/time/Routine.h"
#include "platform/ui/Text.h"
#include "ui/main/PowerupViewBase.h"

class PowerupViewTimer : public PowerupViewBase {
public:
    PowerupViewTimer() = default;
    PowerupViewTimer(const PowerupViewTimer& other)
        : PowerupViewBase(other), additionPowerUpSelectors(other.additionPowerUpSelectors), timer(other.timer) {}

    std::vector<Vesk::PowerUpSelector> additionPowerUpSelectors;
    Engine::Ref<Engine::UI::Text> timer;

    std::vector<Vesk::PowerUp*> PowerUps() const;
    Vesk::PowerUp* TargetPowerUp() const { return target.Get(); }

    void InjectPowerUp() override;
    void DetachFromPowerup() override;
    void AttachToPowerup() override;

    void UpdateTarget();
    void UpdateAll(const std::string& word);
    void UpdateTime();
    void UpdateTimerText();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnPowerUpChanged(const std::string& word);

    std::vector<Engine::Ref<Vesk::PowerUp>> powerUps;
    std::vector<Engine::Ref<Vesk::PowerUp>> attached;
    Engine::Ref<Vesk::PowerUp> target;
    Engine::RoutineHandle textRoutine;
};
