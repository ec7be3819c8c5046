/*
 * Turns an upgradable's level into one number and hands it to the evaluator of whatever it boosts.
 * Begin and Unlock both go through Activate, which asks JoinedEvaluator for the target's sum or
 * product and adds the shared value node there. While its target is not available, a booster also
 * relays the target's change event as its own, and ListenToTarget keeps that subscription paired
 * with the object that received it.
 */
#include "economy/items/AbstractBooster.h"

#include <stdexcept>

#include "economy/items/FormularDrawerAttribute.h"
#include "economy/items/UpgradableManager.h"
#include "economy/world/World.h"
#include "platform/assets/AssetValues.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Reflection.h"

ENGINE_REFLECT(AbstractBooster) {
    using R = AbstractBooster;
    reflect.Base<Vesk::Upgradable>();
    ENGINE_SERIALIZE_FIELD(v0).Mark(FormularDrawerAttribute(typeid(R), "Value(n)", "[F]v0 + [F]v1 * n", false, 0, 100.0f));
    ENGINE_SERIALIZE_FIELD(v1);
    ENGINE_SERIALIZE_FIELD(target);
    ENGINE_SERIALIZE_FIELD(multiple);
    ENGINE_PROPERTY(Index, SetIndex);
    ENGINE_PROPERTY(Unlocked);
    ENGINE_PROPERTY(UnlockCost);
    ENGINE_PROPERTY(PercentIncome);
    ENGINE_PROPERTY(Available);
    ENGINE_PROPERTY(CanBuyNextUpgrade);
    ENGINE_PROPERTY(VideoRequired);
}

using Vesk::SecuredDouble;

AbstractBooster::AbstractBooster() : valueParameter(std::make_shared<Vesk::Parameter>("Booster", 0.0)) {}

// The target may still hold a handler bound to this object, so it has to be withdrawn before the
// booster goes away.
AbstractBooster::~AbstractBooster() { ListenToTarget(false); }

// Linear in n: with the default v0 = 1 and v1 = 0.05, n = 3 gives 1 + 0.05 * 3 = 1.15, and for a
// Value() of 1.15 PercentIncome returns (1.15 - 1) * 100 = 15.
SecuredDouble AbstractBooster::GetValue(std::int32_t n) const {
    return v0 + v1 * SecuredDouble(static_cast<double>(n));
}

IBoosterTarget* AbstractBooster::Target() const { return dynamic_cast<IBoosterTarget*>(target.Get()); }

bool AbstractBooster::Available() const {
    const IBoosterTarget* t = Target();
    return t && t->Available();
}

Engine::MediaRef AbstractBooster::OverrideIcon() const {
    const IBoosterTarget* t = Target();
    return t ? t->Icon() : Engine::MediaRef();
}

SecuredDouble AbstractBooster::PercentIncome() const { return (Value() - SecuredDouble(1.0)) * SecuredDouble(100.0); }

Vesk::World* AbstractBooster::OwningWorld() const {
    const Vesk::UpgradableManager* owner = Manager().Get();
    return owner ? owner->World().Get() : nullptr;
}

std::shared_ptr<Vesk::AbstractEvaluator> AbstractBooster::JoinedEvaluator() const {
    const IBoosterTarget* t = Target();
    if (!t) throw std::logic_error(Engine::Format("Booster {0}: its target is not a booster target", id));
    return multiple ? t->MultiplierProduct() : t->MultiplierSum();
}

void AbstractBooster::Activate() {
    // A null evaluator joins nothing and is not an error; a target of the wrong kind has already
    // thrown inside JoinedEvaluator.
    if (auto evaluator = JoinedEvaluator()) evaluator->AddParameter(valueParameter);
}

void AbstractBooster::Deactivate() {
    if (auto evaluator = JoinedEvaluator()) evaluator->RemoveParameter(valueParameter);
}

void AbstractBooster::ListenToTarget(bool listen) {
    // The listened target is kept apart from `target` so that the handler leaves the object it
    // was given to, even when the asset's field has been changed since.
    if (IBoosterTarget* old = dynamic_cast<IBoosterTarget*>(listenedTarget.Get())) {
        old->RemoveOnChanged(IBoosterTarget::ChangedEvent::Handler::Bind<&AbstractBooster::OnTargetChanged>(this));
    }
    listenedTarget = Engine::Ref<Engine::Asset>();
    if (!listen) return;
    if (IBoosterTarget* t = Target()) {
        t->AddOnChanged(IBoosterTarget::ChangedEvent::Handler::Bind<&AbstractBooster::OnTargetChanged>(this));
        listenedTarget = target;
    }
}

void AbstractBooster::Begin() {
    Upgradable::Begin();
    // An already owned booster gets 0 from Unlock before reaching Activate, so its value node has
    // to be joined here.
    if (CurrentLevel() >= 1) Activate();
    if (!Available()) ListenToTarget(true);
}

SecuredDouble AbstractBooster::Unlock() {
    // This guard also keeps the value node from being added to the evaluator a second time.
    if (CurrentLevel() >= 1) return SecuredDouble(0.0);
    Upgrade();
    Activate();
    ListenToTarget(false);
    return GetEffectiveCost(0);
}

void AbstractBooster::UpgradeOrUnlock() {
    if (CurrentLevel() >= 1) {
        Upgrade();
    } else {
        Unlock();
    }
}

void AbstractBooster::OnTargetChanged(Engine::Object*) { TriggerChanged(); }
