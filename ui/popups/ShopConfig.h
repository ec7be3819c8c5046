#pragma once
// ShopConfig: the offers of the shop's boost tab ("ShopConfig", loaded on first use and kept for
// the process). Each entry pays diamonds or a time travel (seconds of the current world's base
// income, at least a gold a second) and costs diamonds or a rewarded video.
#include <cstdint>
#include <string>
#include <vector>

#include "economy/secured/SecuredDouble.h"
#include "platform/assets/Asset.h"
#include "platform/core/Ref.h"

class ShopConfig : public Engine::Asset {
public:
    struct Entry {
        enum class RewardType : std::int32_t { TimeTravel = 0, Gem = 1 };
        enum class CostType : std::int32_t { Video = 0, Gem = 1 };

        std::string debugName;
        RewardType rewardType = RewardType::TimeTravel;
        Vesk::SecuredDouble rewardTimeTravel;
        Vesk::SecuredDouble rewardGem;
        CostType costType = CostType::Video;
        Vesk::SecuredDouble costGem;

        Vesk::SecuredDouble TimeTravelGold() const;
        // Adds the reward to the current world; nothing without one.
        void GiveReward() const;
    };

    ShopConfig();
    ~ShopConfig() override;

    std::vector<Entry> entries;

    static ShopConfig* Instance();

private:
    static inline Engine::Ref<ShopConfig> instance;
};
