#pragma once
// IBoosterTarget: what a booster can be aimed at (an aspect or a generator). A booster joins one
// of the target's multiplier evaluators once bought; its gold price grows from InitialCost;
// Available tells whether boosters of the target may be bought; OnChanged (one object argument)
// lets a booster whose target is unavailable hear when that may have changed.
#include "economy/parameters/AbstractEvaluator.h"
#include "economy/secured/SecuredDouble.h"
#include "platform/assets/MediaRef.h"
#include "platform/core/Object.h"
#include "platform/runtime/Event.h"

#include <memory>
#include <string>

class IBoosterTarget {
public:
    using ChangedEvent = Engine::Event<Engine::Object*>;

    virtual ~IBoosterTarget() = default;
    // The evaluator a booster marked `multiple` joins.
    virtual std::shared_ptr<Vesk::AbstractEvaluator> MultiplierProduct() const = 0;
    // The evaluator any other booster joins.
    virtual std::shared_ptr<Vesk::AbstractEvaluator> MultiplierSum() const = 0;
    virtual std::string Description() const = 0;
    virtual Vesk::SecuredDouble InitialCost() const = 0;
    virtual bool Available() const = 0;
    virtual void AddOnChanged(ChangedEvent::Handler handler) = 0;
    virtual void RemoveOnChanged(const ChangedEvent::Handler& handler) = 0;
    virtual Engine::MediaRef Icon() const = 0;
    virtual Engine::MediaRef ParentIcon() const = 0;
};
