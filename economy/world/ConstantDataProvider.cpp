#include "economy/world/ConstantDataProvider.h"

#include "economy/world/Constants.h"
#include "platform/runtime/Reflection.h"

// The constants are registered here, next to the only code that exposes them by name.
ENGINE_REFLECT(Constants) {
    ENGINE_FIELD(OfflineVideoBonus);
    ENGINE_FIELD(OfflineMinBonus);
    ENGINE_FIELD(OfflineFactor);
    ENGINE_FIELD(OfflineMaxDuration);
    ENGINE_FIELD(OfflineMinDuration);
    ENGINE_FIELD(EvolveBonus);
}

ENGINE_REFLECT(ConstantDataProvider) { reflect.Base<StaticDataProvider>(); }

std::optional<std::type_index> ConstantDataProvider::GetDataType() { return typeid(Constants); }
