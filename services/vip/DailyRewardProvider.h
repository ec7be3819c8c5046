#pragma once
// Vesk::DailyRewardProvider: the daily counter's provider, a data asset with no limit
// (RewardCount is the largest 32-bit count).
#include <cstdint>
#include <limits>

#include "platform/assets/Asset.h"
#include "services/vip/IRewardProvider.h"

namespace Vesk {

class DailyRewardProvider : public Engine::Asset, public IRewardProvider {
public:
    DailyRewardProvider();
    std::int32_t RewardCount() const override { return std::numeric_limits<std::int32_t>::max(); }
};

}  // namespace Vesk
