/*
 * Registers the reward provider as a creatable asset; no field is serialised, since its limit is a
 * constant.
 */
#include "services/vip/DailyRewardProvider.h"

#include "platform/assets/AssetValues.h"
#include "platform/runtime/Reflection.h"

ENGINE_REFLECT(Vesk::DailyRewardProvider) {
    reflect.Base<Engine::Asset>();
    reflect.Implements<Vesk::IRewardProvider>();
    reflect.Factory();
}

Vesk::DailyRewardProvider::DailyRewardProvider() = default;
