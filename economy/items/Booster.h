#pragma once
// Booster: the gold booster. Level n costs I * c0 * c1^n, where I is the target's InitialCost (1
// without a target): with the defaults 20 * 2^n times 1000 for an aspect, times the generator's
// first price for a generator. The last level (maxLevel - 1 to maxLevel) is granted by a rewarded
// video instead of gold: VideoRequired holds there, and CanBuyNextUpgrade (available, no video
// required, affordable with the owning world's gold) does not.
#include "economy/items/AbstractBooster.h"

class Booster : public AbstractBooster {
public:
    Booster();
    ~Booster() override;

    using Upgradable::GetCost;
    Vesk::SecuredDouble GetCost(std::int32_t n) const override;
    bool CanBuyNextUpgrade() const override;
    bool VideoRequired() const override;

    // Authored.
    Vesk::SecuredDouble c0 = Vesk::SecuredDouble(20.0);
    Vesk::SecuredDouble c1 = Vesk::SecuredDouble(2.0);
};
