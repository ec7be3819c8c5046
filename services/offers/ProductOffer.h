#pragma once
// ProductOffer: a timed special offer of one catalogue product, a data asset of a world's offer
// manager. Present here: its identity, its trigger condition and the trigger subscription.
//
// - TriggerCondition: a target asset that must implement IOfferTrigger (the aspects), a category
//   and a threshold. Meets() asks the target's GetConditionValue(category) now.
// - RegisterTriggerCondition(register): adds (true) or removes (false) OnConditionChanged on the
//   target's condition event; a target that is not an IOfferTrigger logs the display name followed
//   by ": Trigger Condition is not valid".
// - OnConditionChanged(category, value): logs "{0}: OnConditionChanged({1}, {2})"; when the
//   category matches and the value reaches the threshold, activates a waiting offer and removes
//   the subscription.
// - Wakeup() and Begin() are called by the offer manager with the world's phases.
// Main thread only.
#include <cstdint>
#include <string>

#include "platform/assets/Asset.h"
#include "platform/core/Ref.h"
#include "services/offers/IOfferTrigger.h"

class ProductOffer : public Engine::Asset {
public:
    enum class State : std::int32_t { Waiting = 0, Activated = 1, Expired = 2, Purchased = 3 };

    struct TriggerCondition {
        Engine::Ref<Engine::Asset> target;
        std::int32_t category = 0;
        std::int32_t value = 0;

        IOfferTrigger* Target() const;
        bool Valid() const { return Target() != nullptr; }
        bool Meets(std::int32_t c, std::int32_t v) const { return c == category && v >= value; }
        bool Meets() const;
    };

    ProductOffer();
    ~ProductOffer() override;

    virtual void Wakeup() {}
    virtual void Begin() {}

    const std::string& Key() const { return key; }
    const std::string& ProductId() const { return productId; }
    std::string DisplayName() const;
    const TriggerCondition& Condition() const { return triggerCondition; }
    State CurrentState() const { return currentState; }
    // The state change; the timed period that follows activation runs with the offer's own task.
    void Activate() { currentState = State::Activated; }

    void RegisterTriggerCondition(bool add);
    void OnConditionChanged(std::int32_t category, std::int32_t value);
    bool CheckTriggerCondition() const { return triggerCondition.Meets(); }

    // Authored.
    std::string key;
    std::string productId;
    std::string nameKey;
    std::string analyticsName;
    double offerDuration = 0.0;
    TriggerCondition triggerCondition;

private:
    State currentState = State::Waiting;
};
