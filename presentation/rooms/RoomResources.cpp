/*
 * Turns the asset's template names into live components. The lookups go through RoomTemplates at
 * every call and keep no result, so a template registered again under the same name is picked up
 * by the next call.
 */
#include "presentation/rooms/RoomResources.h"

#include <algorithm>

#include "platform/assets/AssetValues.h"
#include "platform/runtime/Reflection.h"
#include "presentation/rooms/AspectRoomEnvironment.h"
#include "presentation/rooms/GeneratorVisual.h"
#include "presentation/rooms/LivingRoomEnvironment.h"
#include "presentation/rooms/RoomTemplates.h"

ENGINE_REFLECT(RoomResources::AspectRoomEnvs) {
    ENGINE_SERIALIZE_FIELD(type);
    ENGINE_SERIALIZE_FIELD(envs);
}
ENGINE_REFLECT(RoomResources::GeneratorVisuals) {
    ENGINE_SERIALIZE_FIELD(type);
    ENGINE_SERIALIZE_FIELD(vizs);
}
ENGINE_REFLECT(RoomResources) {
    reflect.Base<Engine::Asset>();
    ENGINE_SERIALIZE_FIELD(livingRoomEnvs);
    ENGINE_SERIALIZE_FIELD(aspectRoomEnvs);
    ENGINE_SERIALIZE_FIELD(generatorVisuals);
    reflect.Factory();
}

RoomResources::RoomResources() = default;
RoomResources::~RoomResources() = default;

AspectRoomEnvironment* RoomResources::AspectRoomEnvs::GetEnv(int index) const {
    if (envs.empty()) return nullptr;
    // The empty check above keeps last at 0 or more, which std::clamp needs. With three templates,
    // index 5 gives 2 and index -1 gives 0.
    const int last = static_cast<int>(envs.size()) - 1;
    const auto& name = envs[static_cast<std::size_t>(std::clamp(index, 0, last))];
    return RoomTemplates::FindComponent<AspectRoomEnvironment>(name.name);
}

std::vector<GeneratorVisual*> RoomResources::GeneratorVisuals::Templates() const {
    std::vector<GeneratorVisual*> found;
    for (const auto& name : vizs) {
        // Missing templates leave no gap: if the second of three names is unknown, the third one's
        // visual lands at position 1.
        if (auto* viz = RoomTemplates::FindComponent<GeneratorVisual>(name.name)) found.push_back(viz);
    }
    return found;
}

AspectRoomEnvironment* RoomResources::GetAspectRoomEnvironment(::AspectType type, int index) const {
    for (const auto& entry : aspectRoomEnvs) {
        // The first entry of the type decides, even when its template is missing and the answer is
        // null.
        if (entry.type == type) return entry.GetEnv(index);
    }
    return nullptr;
}

LivingRoomEnvironment* RoomResources::GetLivingRoomEnvironment(const LivingEnv* env) const {
    for (const auto& name : livingRoomEnvs) {
        auto* candidate = RoomTemplates::FindComponent<LivingRoomEnvironment>(name.name);
        if (candidate && candidate->env.Get() == env) return candidate;
    }
    return nullptr;
}

const RoomResources::GeneratorVisuals* RoomResources::GetGeneratorVisuals(::AspectType type) const {
    for (const auto& entry : generatorVisuals) {
        // Points into generatorVisuals, so it holds only until that vector is changed.
        if (entry.type == type) return &entry;
    }
    return nullptr;
}
