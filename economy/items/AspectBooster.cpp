/*
 * Supplies the linear price of a booster paid in diamonds and the test whether its next level can
 * be bought.
 */
#include "economy/items/AspectBooster.h"

#include "economy/items/FormularDrawerAttribute.h"
#include "economy/settings/Settings.h"
#include "economy/storage/BinaryDataStorage.h"
#include "platform/assets/AssetValues.h"
#include "platform/runtime/Reflection.h"

ENGINE_REFLECT(AspectBooster) {
    using R = AspectBooster;
    reflect.Base<AbstractBooster>();
    ENGINE_SERIALIZE_FIELD(c0).Mark(FormularDrawerAttribute(typeid(R), "Cost(n)", "[F]c0 + [F]c1 + n", false, 0, 100.0f));
    ENGINE_SERIALIZE_FIELD(c1);
    reflect.Factory();
}

using Vesk::SecuredDouble;

AspectBooster::AspectBooster() = default;
AspectBooster::~AspectBooster() = default;

// With the default c0 and c1, n = 0 gives 5 and n = 3 gives 5 + 5 * 3 = 20.
SecuredDouble AspectBooster::GetCost(std::int32_t n) const { return c0 + c1 * SecuredDouble(static_cast<double>(n)); }

bool AspectBooster::CanBuyNextUpgrade() const {
    // Diamonds belong to the universe, not to a world: they are read from its file directly.
    return Available() && CanUpgrade(Vesk::Settings::UniversalSettings().Diamond());
}
