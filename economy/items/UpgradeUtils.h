#pragma once
// UpgradeUtils: closed forms for buying many levels at once, so that a bulk price costs the same
// whatever the number of levels.
//
// Linear family (cost of level k is a + b*k; generators use it):
// - GetBulkCost_Linear(a, b, cur, L, discount): the sum of a + b*k for k = cur .. cur + L - 1,
//   computed in double as a*L, then m = L + 2*cur - 1, then (m*b*L)*0.5, the two added, the sum
//   times discount. m is formed in 64 bits, so large levels cannot wrap into a wrong price.
// - GetMaxUpgrades_Linear(a, b, cur, money, discount): the largest n whose bulk cost is at most
//   money. The root of (b/2)n^2 + h n - money/discount = 0 with h = b(2cur - 1)/2 + a is only an
//   estimate (floating point may land one level off either way), so the estimate is checked
//   against the bulk cost itself: stepped down while it costs more than money and up while one
//   more level still fits. Spending the count's bulk cost can therefore never take more than
//   money. b = 0 (a constant cost) estimates money / (a * discount) instead of dividing by zero.
//   A non-finite estimate (b < 0 making the root imaginary, a free level, a zero discount) gives
//   0; the count is never negative and never above the 32-bit level range.
// - GetUpgrades_Linear(a, b, cur, money, maxLvls, discount): the purchase plan. When all maxLvls
//   levels fit, (maxLvls, their cost). Otherwise n = GetMaxUpgrades_Linear (at most maxLvls) and
//   the cost of n levels; with n = 0 the pair carries the cost of all maxLvls levels, which callers
//   show but never charge.
// Geometric family (cost of level k is a * b^k; nothing in the game calls it):
// - GetBulkCost = a * b^cur * (b^L - 1) / (b - 1) * discount, in that order with double powers.
// - GetMaxUpgrades = floor(log10((b - 1) * money / (a * b^cur * discount) + 1) / log10(b)),
//   checked against the bulk cost in the same way; GetUpgrades is the plan above.
// All results are secured numbers masked with the current static key.
#include <cstdint>
#include <utility>

#include "economy/secured/SecuredDouble.h"

class UpgradeUtils {
public:
    using SecuredDouble = Vesk::SecuredDouble;
    using Plan = std::pair<std::int64_t, SecuredDouble>;

    UpgradeUtils() = delete;

    static SecuredDouble GetBulkCost_Linear(SecuredDouble a, SecuredDouble b, std::int32_t currentLevel,
                                            std::int32_t levelCount, double discount);
    static std::int64_t GetMaxUpgrades_Linear(SecuredDouble a, SecuredDouble b, std::int32_t currentLevel,
                                              SecuredDouble money, double discount);
    static Plan GetUpgrades_Linear(SecuredDouble a, SecuredDouble b, std::int32_t currentLevel, SecuredDouble money,
                                   std::int32_t maxLvls, double discount);

    static SecuredDouble GetBulkCost(SecuredDouble a, SecuredDouble b, std::int32_t currentLevel,
                                     std::int32_t levelCount, double discount);
    static std::int64_t GetMaxUpgrades(SecuredDouble a, SecuredDouble b, std::int32_t currentLevel,
                                       SecuredDouble money, double discount);
    static Plan GetUpgrades(SecuredDouble a, SecuredDouble b, std::int32_t currentLevel, SecuredDouble money,
                            std::int32_t maxLvls, double discount);
};
