#pragma once
// Constants: the fixed numbers of the offline income and the evolve bonus. OfflineFactor is one
// twelfth as a 32-bit float, widened: the offered share has always been computed with it.
#include <cstdint>

class Constants {
public:
    Constants() = delete;

    static constexpr std::int32_t OfflineVideoBonus = 2;
    static constexpr std::int32_t OfflineMinBonus = 0;
    static constexpr double OfflineFactor = static_cast<double>(1.0f / 12.0f);
    static constexpr double OfflineMaxDuration = 3600.0;
    static constexpr double OfflineMinDuration = 120.0;
    static constexpr double EvolveBonus = 90.0;
};
