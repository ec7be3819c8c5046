#include "economy/world/ConstantDataProvider.h"

#include "economy/world/Constants.h"
#include "platform/runtime/Reflection.h"

// The constants are registered here, next to the only code that exposes them by name.
ENGINE_REFLECT(Constants) {
    reflect.Field("OfflineVideoBonus", &Constants::OfflineVideoBonus);
    reflect.Field("OfflineMinBonus", &Constants::OfflineMinBonus);
    reflect.Field("OfflineFactor", &Constants::OfflineFactor);
    reflect.Field("OfflineMaxDuration", &Constants::OfflineMaxDuration);
    reflect.Field("OfflineMinDuration", &Constants::OfflineMinDuration);
    reflect.Field("EvolveBonus", &Constants::EvolveBonus);
}

ENGINE_REFLECT(ConstantDataProvider) { reflect.Base<StaticDataProvider>(); }

std::optional<std::type_index> ConstantDataProvider::GetDataType() { return typeid(Constants); }
