#include "services/offers/ProductOffer.h"

#include "foundation/localization/T.h"
#include "foundation/logging/Logger.h"
#include "platform/assets/AssetValues.h"

ENGINE_REFLECT(ProductOffer::TriggerCondition) {
    using R = ProductOffer::TriggerCondition;
    Engine::SerializeField(reflect, "target", &R::target);
    Engine::SerializeField(reflect, "category", &R::category);
    Engine::SerializeField(reflect, "value", &R::value);
    reflect.Factory();
}

ENGINE_REFLECT(ProductOffer) {
    using R = ProductOffer;
    reflect.Base<Engine::Asset>();
    Engine::SerializeField(reflect, "key", &R::key);
    Engine::SerializeField(reflect, "productId", &R::productId);
    Engine::SerializeField(reflect, "nameKey", &R::nameKey);
    Engine::SerializeField(reflect, "analyticsName", &R::analyticsName);
    Engine::SerializeField(reflect, "offerDuration", &R::offerDuration);
    Engine::SerializeField(reflect, "triggerCondition", &R::triggerCondition);
    reflect.Factory();
}

ProductOffer::ProductOffer() = default;
ProductOffer::~ProductOffer() { RegisterTriggerCondition(false); }

IOfferTrigger* ProductOffer::TriggerCondition::Target() const { return dynamic_cast<IOfferTrigger*>(target.Get()); }

bool ProductOffer::TriggerCondition::Meets() const {
    IOfferTrigger* t = Target();
    return t && t->GetConditionValue(category) >= value;
}

std::string ProductOffer::DisplayName() const { return T::_(nameKey).value_or(std::string()); }

void ProductOffer::RegisterTriggerCondition(bool add) {
    IOfferTrigger* t = triggerCondition.Target();
    if (!t) {
        if (add) Logger::Error<ProductOffer>(DisplayName() + ": Trigger Condition is not valid");
        return;
    }
    const IOfferTrigger::ConditionEvent::Handler handler(
        this, "OnConditionChanged", [this](std::int32_t c, std::int32_t v) { OnConditionChanged(c, v); });
    if (add) {
        t->AddConditionChanged(handler);
    } else {
        t->RemoveConditionChanged(handler);
    }
}

void ProductOffer::OnConditionChanged(std::int32_t category, std::int32_t value) {
    Logger::Log<ProductOffer>("{0}: OnConditionChanged({1}, {2})", DisplayName(), category, value);
    if (!triggerCondition.Meets(category, value)) return;
    if (currentState == State::Waiting) Activate();
    RegisterTriggerCondition(false);
}
