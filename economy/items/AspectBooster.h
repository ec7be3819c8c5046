#pragma once
// AspectBooster: the diamond booster. Level n costs c0 + c1 * n diamonds (5 + 5n with the
// defaults); CanBuyNextUpgrade = available and affordable with the universe's diamonds. It never
// needs a video. The booster tab never offers these boosters, and the world's graph is not
// injected into them, so their cost reducer stays the default 0.
#include "economy/items/AbstractBooster.h"

class AspectBooster : public AbstractBooster {
public:
    AspectBooster();
    ~AspectBooster() override;

    using Upgradable::GetCost;
    Vesk::SecuredDouble GetCost(std::int32_t n) const override;
    bool CanBuyNextUpgrade() const override;

    // Authored.
    Vesk::SecuredDouble c0 = Vesk::SecuredDouble(5.0);
    Vesk::SecuredDouble c1 = Vesk::SecuredDouble(5.0);
};
