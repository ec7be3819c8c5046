/*
 * Gives callers one set of tuning values: the loaded asset when there is one, otherwise a built-in
 * object. The reflection block names the fields that are serialized, and the static-state entry
 * empties the cached reference and re-arms the error message.
 */
#include "presentation/camera/GameConfig.h"

#include "foundation/logging/Logger.h"
#include "platform/assets/AssetValues.h"
#include "platform/assets/Resources.h"
#include "platform/runtime/Reflection.h"

namespace {
// Made once and never destroyed, so that no engine object outlives the engine at exit.
GameConfig* DefaultConfig() {
    static GameConfig* const fallback = new GameConfig();
    return fallback;
}
}  // namespace

ENGINE_REFLECT(GameConfig) {
    reflect.Base<Engine::Asset>();
    ENGINE_SERIALIZE_FIELD(cameraTiltSensitivity);
    ENGINE_SERIALIZE_FIELD(cameraSizePower);
    ENGINE_SERIALIZE_FIELD(cameraPerspOffsetMult);
    ENGINE_SERIALIZE_FIELD(cameraPerspOffsetPowFOV);
    ENGINE_SERIALIZE_FIELD(cameraPerspOffsetPowDist);
    ENGINE_SERIALIZE_FIELD(crossDisplayTime);
    reflect.Factory();
}

GameConfig::GameConfig() = default;

GameConfig* GameConfig::Instance() {
    // A failed load leaves the reference empty, so the next call tries again; the flag below
    // limits only the message.
    if (!instance) instance = Engine::Resources::Load<GameConfig>(PATH);
    if (GameConfig* loaded = instance.Get()) return loaded;
    if (!missingReported) {
        missingReported = true;
        Logger::Error("GameConfig", "No asset \"{0}\" in the resources folder: built-in values", PATH);
    }
    return DefaultConfig();
}

const Engine::StaticState GameConfig::staticState{"GameConfig", [] {
    instance = Engine::Ref<GameConfig>();
    missingReported = false;
}};
