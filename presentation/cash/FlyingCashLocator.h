#pragma once
// FlyingCashLocator: the anchor from which the income numbers rise. activeLocator() is the
// locator enabled last; a locator takes the place when enabled and never gives it up.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class FlyingCashLocator : public Engine::Behaviour {
public:
    static FlyingCashLocator* activeLocator() { return active.Get(); }

protected:
    void OnEnable() override { active = Engine::Ref<FlyingCashLocator>(this); }

private:
    static inline Engine::Ref<FlyingCashLocator> active;
};
