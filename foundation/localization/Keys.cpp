/*
 * Loads the key list on demand and answers membership by a linear, exact-text scan.
 */
#include "foundation/localization/Keys.h"

#include <algorithm>

#include "platform/assets/AssetValues.h"
#include "platform/assets/Resources.h"
#include "platform/runtime/Reflection.h"

ENGINE_REFLECT(Keys) {
    reflect.Base<Engine::Asset>();
    ENGINE_SERIALIZE_FIELD(keys);
    reflect.Factory();
}

Keys* Keys::Instance() {
    // A failed load leaves _instance empty, so the next call tries again.
    if (!_instance) _instance = Engine::Resources::Load<Keys>(ResourceName);
    return _instance.Get();
}

bool Keys::Contains(std::string_view key) const { return std::find(keys.begin(), keys.end(), key) != keys.end(); }
