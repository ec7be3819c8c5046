#pragma once
// Vesk::PowerUp: a timed effect on one node of a world's graph (a gold multiplier, the cost
// reducer, ...). It runs until EndTime on the device clock (TimeUtils::CurrentSeconds), so it
// keeps running while the game is closed; only EndTime is saved.
//
// - Wakeup (after the world injected its graph into `parameter`): off, EndTime 0; baseFactor =
//   factor; the final factor (named `name`) is baseFactor times BonusFactor; a valve leads from
//   the final factor to the selected node.
// - Affecting the target: an evaluator target takes the final factor as an input while running
//   (so several power-ups add up in a summing node) and loses it when ended, leaving its inputs
//   as before; a plain node follows the final factor while running and holds defaultFactor when
//   ended. Without a selected node nothing is affected.
// - Activate(d): refused while running (engine error "PowerUp {name} is activated"); otherwise
//   EndTime = now + d, running, baseFactor = factor, target affected, a check every 0.5 s of game
//   time starts on the executor, OnChanged(this, "state"). A check (Step) ends the power-up once
//   Remaining is below 0 and then always raises OnChanged(this, "progress").
// - Deactivate: refused when off (error "PowerUp {name} is NOT activated"); otherwise EndTime 0,
//   off, target released, check stopped, OnChanged(this, "state").
// - ExtendDuration(s): running, EndTime += s without an event; off, Activate(s).
//   EnsureRemaining(r): off, start for r; running, EndTime = now + r.
// - Resume: with time left and off, logs "Resuming {name} for {remaining}" and starts for the
//   remaining time. A past end time stays in place, off.
// - PenaltyForTimeCheat: running only, logs "{type} penalty for time cheat", EndTime = now + 1.
// - While the manager holds the power-up's time for an advert, the time granted by Activate or
//   ExtendDuration is reported to the manager so that the restore after the advert keeps it.
// Main thread only.
#include <memory>
#include <string>

#include "economy/parameters/AbstractEvaluator.h"
#include "economy/parameters/Parameter.h"
#include "economy/parameters/ParameterSelector.h"
#include "economy/parameters/ParameterValve.h"
#include "economy/secured/SecuredDouble.h"
#include "economy/storage/AbstractPersistentData.h"
#include "platform/assets/Asset.h"
#include "platform/core/Ref.h"
#include "platform/runtime/Event.h"
#include "platform/time/Routine.h"

namespace Engine {
class Behaviour;
}


namespace Vesk {

class PowerUpManager;

class PowerUp : public Engine::Asset, public IDataPersistent {
public:
    class Data : public AbstractPersistentData {
    public:
        Data() = default;
        explicit Data(SecuredDouble end) : endTime(end) {}

        SecuredDouble endTime;
    };

    PowerUp();
    ~PowerUp() override;

    SecuredDouble EndTime() const { return endTime; }
    void SetEndTime(SecuredDouble value) { endTime = value; }
    bool Activated() const { return activated; }
    SecuredDouble Remaining() const;
    std::string RemainingString() const;
    SecuredDouble FinalDuration() const;
    SecuredDouble DurationMinutes() const { return FinalDuration() / SecuredDouble(60.0); }
    SecuredDouble FinalFactor() const { return finalFactorFormular->Value(); }

    const ParameterPtr& BonusDuration() const { return bonusDuration; }
    void SetBonusDuration(ParameterPtr node) { bonusDuration = std::move(node); }
    const ParameterPtr& BonusFactor() const { return _bonusFactor; }
    void SetBonusFactor(ParameterPtr node);
    const std::shared_ptr<ProductEvaluator>& FinalFactorFormular() const { return finalFactorFormular; }
    const std::shared_ptr<Parameter>& BaseFactor() const { return baseFactor; }

    const Engine::Ref<PowerUpManager>& Manager() const { return manager; }
    void SetManager(Engine::Ref<PowerUpManager> owner) { manager = std::move(owner); }

    void Wakeup();
    void Activate();
    void Activate(SecuredDouble duration);
    void Activate(SecuredDouble duration, SecuredDouble withFactor);
    void ExtendDuration(SecuredDouble seconds);
    void EnsureRemaining(SecuredDouble remaining);
    void Deactivate();
    void Resume();
    void PenaltyForTimeCheat();
    void Step(float dt);

    std::string Key() const final { return id; }
    std::string_view KeptKey() const final { return id; }
    std::unique_ptr<AbstractPersistentData> GetPersistentData() override;
    bool RefreshPersistentData(AbstractPersistentData& record) override;
    void BindPersistentData(const AbstractPersistentData* data) override;
    // Editor command: a new random GUID text.
    void ResetID();

    // Raised with "state" when the power-up starts or ends, "progress" at every check.
    Engine::Event<PowerUp&, const std::string&> OnChanged;

    // Authored.
    std::string id;
    std::string name;
    SecuredDouble defaultFactor = SecuredDouble(1.0);
    SecuredDouble factor;
    SecuredDouble duration;
    ParameterSelector parameter;

private:
    // Starts without any checks of the caller's: Activate refuses a running power-up first.
    void Start(SecuredDouble duration, SecuredDouble withFactor);
    void SetParameterAffect(bool affecting);
    void StopRoutine();
    void ReportGrant(SecuredDouble seconds);

    SecuredDouble endTime = SecuredDouble(0.0);
    bool activated = false;
    ParameterPtr bonusDuration;
    ParameterPtr _bonusFactor;
    std::shared_ptr<Parameter> baseFactor;
    std::shared_ptr<ProductEvaluator> finalFactorFormular;
    std::unique_ptr<ParameterValve> factorValve;
    Engine::Ref<PowerUpManager> manager;
    Engine::Ref<Engine::Behaviour> routineHost;  // the Executor that runs the check
    Engine::RoutineHandle routine;
};

}  // namespace Vesk
