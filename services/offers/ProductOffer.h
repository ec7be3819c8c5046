#pragma once
// ProductOffer: a timed special offer of one catalogue product, a data asset of a world's offer
// manager.
//
// State (preference key + "_state", an int) and end time (key + "_endtime", a double through
// Settings::PrefsSetDouble) are read once and written at every change. Times are the device
// clock's seconds (TimeUtils::CurrentSeconds).
// - Begin: nothing for Purchased; a product already bought makes it Purchased; otherwise it
//   listens to PurchaseSuccess, activates a Waiting offer whose condition is met (else waits for
//   the trigger) and an Expired offer whose rest is over, and runs the step routine while
//   Activated or Expired.
// - The step routine, one per offer on the Executor, every 0.5 s of real time: an Expired offer
//   whose rest ended activates; an Activated one raises OnTimerChanged and, once its period ended,
//   OnExpired and deactivates (Expired, resting WarmingDuration); Waiting or Purchased ends it.
// - A PurchaseSuccess for its product raises OnPurchased, deactivates an active offer and makes
//   it Purchased for good (the routine stops).
// - The trigger: activation compares the condition event's value (a generator's index + 1) with
//   the threshold; CheckTriggerCondition asks the target now.
// Purchase() logs "Store not initialized" while there is no store. Main thread only.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/assets/Asset.h"
#include "platform/core/Ref.h"
#include "platform/runtime/Any.h"
#include "platform/runtime/EnumInfo.h"
#include "platform/runtime/Event.h"
#include "platform/time/Routine.h"
#include "foundation/events/EventType.h"
#include "services/offers/IOfferTrigger.h"
#include "services/store/Inventory.h"

class ProductOffer : public Engine::Asset {
public:
    enum class State : std::int32_t { Waiting = 0, Activated = 1, Expired = 2, Purchased = 3 };

    static constexpr double WarmingDuration = 86400.0;

    struct TriggerCondition {
        Engine::Ref<Engine::Asset> target;
        std::int32_t category = 0;
        std::int32_t value = 0;

        IOfferTrigger* Target() const;
        bool Valid() const { return Target() != nullptr; }
        bool Meets(std::int32_t c, std::int32_t v) const { return c == category && v >= value; }
        bool Meets() const;
        std::string ToString() const;
    };

    ProductOffer();
    ~ProductOffer() override;

    virtual void Wakeup();
    virtual bool Prerequisite() const;
    virtual bool CompareProductId(const std::string& id) const { return id == productId; }

    const std::string& AnalyticsName() const { return analyticsName; }
    std::string DisplayName() const;
    const std::string& Key() const { return key; }
    const std::string& ProductId() const { return productId; }
    Inventory::Product* Product() const;
    const TriggerCondition& Condition() const { return triggerCondition; }
    State CurrentState() const;
    void SetCurrentState(State state);
    double EndTime() const;
    void SetEndTime(double seconds);
    double RemainingTime() const;
    bool TimerRunning() const { return timer.IsRunning(); }

    virtual void Begin();
    void Purchase();
    void Activate();
    void Deactivate();
    void StartTimer();
    void StopTimer();
    void RegisterTriggerCondition(bool add);
    void OnConditionChanged(std::int32_t category, std::int32_t value);
    void HandleOnPurchased(Vesk::EventType event, const Engine::Any& data);
    void Shudown();
    bool CheckTriggerCondition() const { return triggerCondition.Meets(); }

    Engine::Event<ProductOffer&, bool> OnActivated;
    Engine::Event<ProductOffer&> OnTimerChanged;
    Engine::Event<ProductOffer&> OnExpired;
    Engine::Event<ProductOffer&> OnPurchased;

    // Authored.
    std::string key;
    std::string productId;
    std::string nameKey;
    std::string analyticsName;
    double offerDuration = 0.0;
    TriggerCondition triggerCondition;

private:
    static Engine::Routine StepRoutine(Engine::Ref<ProductOffer> self);
    void Step();

    mutable std::optional<State> _state;
    mutable std::optional<double> _endTime;
    Engine::RoutineHandle timer;
};

ENGINE_DESCRIBE_ENUM(ProductOffer::State, Waiting, Activated, Expired, Purchased);
