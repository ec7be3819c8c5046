#include "presentation/rooms/AspectRoom.h"

#include "economy/world/World.h"
#include "platform/assets/AssetValues.h"
#include "platform/runtime/Reflection.h"

ENGINE_REFLECT(AspectRoom) {
    reflect.Base<AbstractRoom>();
    Engine::SerializeField(reflect, "aspectType", &AspectRoom::aspectType);
}

void AspectRoom::DoWorldChanged(Vesk::World* world) {
    aspect = Engine::Ref<::Aspect>(world ? world->GetAspect(aspectType) : nullptr);
}

Vesk::ParameterPtr AspectRoom::GetDataSpeedMultParameter() {
    ::Aspect* bound = aspect.Get();
    return bound ? Vesk::ParameterPtr(bound->Parameters().CombinedSpeedMultiplier()) : nullptr;
}
