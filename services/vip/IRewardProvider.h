#pragma once
// Vesk::IRewardProvider: how many rewards a reward counter may hand out in total.
#include <cstdint>

namespace Vesk {

class IRewardProvider {
public:
    virtual ~IRewardProvider() = default;
    virtual std::int32_t RewardCount() const = 0;
};

}  // namespace Vesk
