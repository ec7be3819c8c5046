#pragma once
// AbstractBooster: an upgradable aimed at one booster target (an aspect or a generator). Once
// bought, its value node ("Booster", v0 + v1 * level) joins one multiplier evaluator of the
// target, the product one when `multiple`, else the sum one; further levels only change the
// node's value. The node joins once: at the first unlock, or at begin when already owned, and it
// never leaves (Deactivate exists but nothing calls it).
//
// - Begin: the upgradable's begin (node bound, conditions begun); owned boosters activate; a
//   booster whose target is not available listens to the target's OnChanged and raises its own
//   OnChanged each time, until it is unlocked.
// - Unlock(): on an owned booster returns 0 and changes nothing; otherwise buys level 1 (no
//   payment: callers spend first), activates, stops listening to the target and returns the
//   effective cost of level 0.
// - A `target` that is not a booster target cannot be activated: std::logic_error.
// - GetCost stays with the subclass; CanBuyNextUpgrade tells whether the next level can be
//   bought now with the currency of the subclass; VideoRequired whether it needs a rewarded
//   video instead (false here).
// Main thread only.
#include <cstdint>
#include <memory>

#include "economy/items/IBoosterTarget.h"
#include "economy/items/Upgradable.h"
#include "economy/parameters/Parameter.h"
#include "platform/assets/Asset.h"
#include "platform/assets/MediaRef.h"
#include "platform/core/Ref.h"

namespace Vesk {
class World;
}

class AbstractBooster : public Vesk::Upgradable {
public:
    AbstractBooster();
    ~AbstractBooster() override;

    Vesk::ParameterPtr ValueParameter() const override { return valueParameter; }
    using Upgradable::GetCost;
    Vesk::SecuredDouble GetValue(std::int32_t n) const override;
    void Begin() override;

    virtual bool CanBuyNextUpgrade() const = 0;
    virtual bool VideoRequired() const { return false; }

    // `target` as a booster target; null when it is none or not one.
    IBoosterTarget* Target() const;
    bool Available() const;
    Engine::MediaRef OverrideIcon() const;
    Vesk::SecuredDouble PercentIncome() const;
    bool Unlocked() const { return CurrentLevel() >= 1; }
    Vesk::SecuredDouble UnlockCost() const { return GetEffectiveCost(0); }
    bool Multiple() const { return multiple; }
    std::int32_t Index() const { return index; }
    void SetIndex(std::int32_t value) { index = value; }

    void Activate();
    void Deactivate();
    Vesk::SecuredDouble Unlock();
    void UpgradeOrUnlock();
    void OnTargetChanged(Engine::Object* o);

    // Authored.
    Vesk::SecuredDouble v0 = Vesk::SecuredDouble(1.0);
    Vesk::SecuredDouble v1 = Vesk::SecuredDouble(0.05);
    Engine::Ref<Engine::Asset> target;
    bool multiple = false;

protected:
    // The world of the owning manager; null before the manager is set.
    Vesk::World* OwningWorld() const;

private:
    // The evaluator this booster joins; throws when the target is not a booster target.
    std::shared_ptr<Vesk::AbstractEvaluator> JoinedEvaluator() const;
    void ListenToTarget(bool listen);

    std::shared_ptr<Vesk::Parameter> valueParameter;
    std::int32_t index = 0;
    Engine::Ref<Engine::Asset> listenedTarget;
};
