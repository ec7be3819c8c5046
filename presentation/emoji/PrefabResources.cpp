/*
 * Loads the asset on demand through Instance and hands out the same object while the reference
 * holds.
 */
#include "presentation/emoji/PrefabResources.h"

#include "foundation/logging/Logger.h"
#include "platform/assets/AssetValues.h"
#include "platform/assets/Resources.h"
#include "platform/runtime/Reflection.h"
#include "presentation/emoji/Emoji.h"

ENGINE_REFLECT(PrefabResources) {
    reflect.Base<Engine::Asset>();
    ENGINE_SERIALIZE_FIELD(emojiPrefab);
    reflect.Factory();
}

PrefabResources::PrefabResources() = default;
PrefabResources::~PrefabResources() = default;

PrefabResources* PrefabResources::Instance() {
    if (!instance) instance = Engine::Resources::Load<PrefabResources>(PATH);
    if (PrefabResources* loaded = instance.Get()) return loaded;
    // The flag silences only the log. A failed load is tried again on each call, so an asset that
    // turns up later is still returned.
    if (!missingReported) {
        missingReported = true;
        Logger::Error("PrefabResources", "No asset \"{0}\" in the resources folder", PATH);
    }
    return nullptr;
}

// Both statics go back together, so a miss after the reset is logged again.
const Engine::StaticState PrefabResources::staticState{"PrefabResources", [] {
    instance = Engine::Ref<PrefabResources>();
    missingReported = false;
}};
