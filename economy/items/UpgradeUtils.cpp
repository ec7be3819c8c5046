/*
 * Prices a run of levels with a closed formula and inverts that formula to find how many levels an
 * amount of money buys. The linear and the geometric model each supply a bulk cost and a maximum
 * count. Both share CheckedCount, which corrects the floating-point estimate, and PlanWith, which
 * chooses between the full request and the affordable part. Secured numbers are unwrapped to
 * double for the arithmetic and costs are wrapped again; no state is kept between calls.
 */
#include "economy/items/UpgradeUtils.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr std::int64_t kMaxCount = std::numeric_limits<std::int32_t>::max();

// The linear bulk cost for any count in the level range, in the documented evaluation order.
double LinearBulk(double a, double b, std::int64_t cur, std::int64_t levels, double discount) {
    const double count = static_cast<double>(levels);
    const double first = a * count;
    // With a = 10, b = 2, cur = 3, four levels and no discount (factor 1), m is 9, first is 40 and
    // second is 36; the total of 76 equals 16 + 18 + 20 + 22.
    const double m = static_cast<double>(levels + 2 * cur - 1);
    const double second = m * b * count * 0.5;
    return (first + second) * discount;
}

// b must differ from 1, as b - 1 is the divisor. With a = 10, b = 2, cur = 1, three levels and a
// discount of 1 the result is 10 * 2 * 7 / 1 = 140, which is 20 + 40 + 80.
double GeometricBulk(double a, double b, std::int64_t cur, std::int64_t levels, double discount) {
    return a * std::pow(b, static_cast<double>(cur)) * (std::pow(b, static_cast<double>(levels)) - 1.0) / (b - 1.0) *
           discount;
}

// The largest count whose bulk cost is at most money, starting from a closed-form estimate that
// may be a level or two off. Buying nothing always fits; a count found here is one whose bulk
// cost was actually compared with money, so charging it can never overdraw.
template <class Cost>
std::int64_t CheckedCount(double estimate, double money, const Cost& cost) {
    if (!std::isfinite(estimate)) return 0;
    // The range is tested before the cast because converting a double that does not fit the
    // integer type is undefined.
    std::int64_t n = estimate <= 0.0                             ? 0
                     : estimate >= static_cast<double>(kMaxCount) ? kMaxCount
                                                                  : static_cast<std::int64_t>(estimate);
    auto fits = [&](std::int64_t k) { return k == 0 || cost(k) <= money; };

    // The search brackets the answer with doubling steps, then bisects, which relies on the cost
    // not falling as the count grows. From an estimate of 5 when 7 levels fit, it probes 6 and 8,
    // then settles on 7.
    std::int64_t lo = 0;
    std::int64_t hi = 0;
    if (fits(n)) {
        lo = n;
        std::int64_t step = 1;
        for (;;) {
            if (lo >= kMaxCount) return kMaxCount;
            const std::int64_t probe = std::min(kMaxCount, lo + step);
            if (!fits(probe)) {
                hi = probe;
                break;
            }
            lo = probe;
            step *= 2;
        }
    } else {
        hi = n;
        std::int64_t step = 1;
        for (;;) {
            // Zero always fits, so stepping down ends there at the latest.
            const std::int64_t probe = std::max<std::int64_t>(0, hi - step);
            if (fits(probe)) {
                lo = probe;
                break;
            }
            hi = probe;
            step *= 2;
        }
    }
    // lo fits and hi does not; an accurate estimate gets here with hi == lo + 1.
    while (hi - lo > 1) {
        const std::int64_t mid = lo + (hi - lo) / 2;
        if (fits(mid)) {
            lo = mid;
        } else {
            hi = mid;
        }
    }
    return lo;
}

}  // namespace

using Vesk::SecuredDouble;

namespace {

// The purchase plan of either cost model: all the requested levels when they fit, else as many as
// the money buys, with what they cost.
template <class BulkCost, class MaxCount>
UpgradeUtils::Plan PlanWith(BulkCost bulkCost, MaxCount maxCount, SecuredDouble a, SecuredDouble b,
                            std::int32_t currentLevel, SecuredDouble money, std::int32_t maxLvls, double discount) {
    // A negative request counts as zero levels.
    maxLvls = std::max(0, maxLvls);
    SecuredDouble cost = bulkCost(a, b, currentLevel, maxLvls, discount);
    if (cost <= money) return {maxLvls, cost};
    // The clamp keeps the plan within the request and makes the later cast to 32 bits lossless,
    // since maxLvls is itself a 32-bit value.
    const std::int64_t n = std::min<std::int64_t>(maxCount(a, b, currentLevel, money, discount), maxLvls);
    // For linear costs 10, 12, 14, 16, 18 and money 30, the five levels cost 70, so the plan
    // becomes 2 levels for 22. With money 5 it is 0 levels, still carrying 70.
    if (n != 0) cost = bulkCost(a, b, currentLevel, static_cast<std::int32_t>(n), discount);
    return {n, cost};
}

}  // namespace

SecuredDouble UpgradeUtils::GetBulkCost_Linear(SecuredDouble a, SecuredDouble b, std::int32_t currentLevel,
                                               std::int32_t levelCount, double discount) {
    return SecuredDouble(LinearBulk(a.Value(), b.Value(), currentLevel, levelCount, discount));
}

std::int64_t UpgradeUtils::GetMaxUpgrades_Linear(SecuredDouble a, SecuredDouble b, std::int32_t currentLevel,
                                                 SecuredDouble money, double discount) {
    const double av = a.Value();
    const double bv = b.Value();
    const double mv = money.Value();
    double estimate = 0.0;
    if (bv == 0.0) {
        estimate = std::floor(mv / (av * discount));
    } else {
        // With a = 10, b = 2, level 0, money 30 and a discount of 1, h is 9 and the root is
        // (sqrt(120 + 81) - 9) / 2, about 2.59, giving an estimate of 2.
        const double h = bv * static_cast<double>(2 * static_cast<std::int64_t>(currentLevel) - 1) * 0.5 + av;
        estimate = std::floor((std::sqrt(bv * 0.5 * 4.0 * (mv / discount) + h * h) - h) / (bv * 0.5 * 2.0));
    }
    // The check uses the same function that GetBulkCost_Linear wraps, so a count is tested against
    // the price a plan will quote.
    return CheckedCount(estimate, mv,
                        [&](std::int64_t k) { return LinearBulk(av, bv, currentLevel, k, discount); });
}

UpgradeUtils::Plan UpgradeUtils::GetUpgrades_Linear(SecuredDouble a, SecuredDouble b, std::int32_t currentLevel,
                                                    SecuredDouble money, std::int32_t maxLvls, double discount) {
    return PlanWith(GetBulkCost_Linear, GetMaxUpgrades_Linear, a, b, currentLevel, money, maxLvls, discount);
}

SecuredDouble UpgradeUtils::GetBulkCost(SecuredDouble a, SecuredDouble b, std::int32_t currentLevel,
                                        std::int32_t levelCount, double discount) {
    return SecuredDouble(GeometricBulk(a.Value(), b.Value(), currentLevel, levelCount, discount));
}

std::int64_t UpgradeUtils::GetMaxUpgrades(SecuredDouble a, SecuredDouble b, std::int32_t currentLevel,
                                          SecuredDouble money, double discount) {
    const double av = a.Value();
    const double bv = b.Value();
    const double mv = money.Value();
    // With a = 10, b = 2, level 1, money 100 and a discount of 1, this is log10(6) / log10(2),
    // about 2.58, so 2: two levels cost 60 and three cost 140.
    const double estimate =
        std::floor(std::log10((bv - 1.0) * mv / (av * std::pow(bv, static_cast<double>(currentLevel)) * discount) + 1.0) /
                   std::log10(bv));
    return CheckedCount(estimate, mv,
                        [&](std::int64_t k) { return GeometricBulk(av, bv, currentLevel, k, discount); });
}

UpgradeUtils::Plan UpgradeUtils::GetUpgrades(SecuredDouble a, SecuredDouble b, std::int32_t currentLevel,
                                             SecuredDouble money, std::int32_t maxLvls, double discount) {
    return PlanWith(GetBulkCost, GetMaxUpgrades, a, b, currentLevel, money, maxLvls, discount);
}
