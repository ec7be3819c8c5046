#include "presentation/rooms/LivingRoom.h"

#include "economy/parameters/Parameters.h"
#include "economy/world/World.h"
#include "platform/runtime/Reflection.h"

ENGINE_REFLECT(LivingRoom) { reflect.Base<AbstractRoom>(); }

Vesk::World* LivingRoom::World() const { return world.Get(); }

void LivingRoom::DoWorldChanged(Vesk::World* newWorld) {
    world = Engine::Ref<Vesk::World>(newWorld);
    livingLife = Engine::Ref<::LivingLife>(newWorld ? newWorld->LivingLife() : nullptr);
}

Vesk::ParameterPtr LivingRoom::GetDataSpeedMultParameter() {
    Vesk::World* bound = world.Get();
    Vesk::Parameters* graph = bound ? bound->Parameters() : nullptr;
    return graph ? Vesk::ParameterPtr(graph->CombinedSpeedMultiplier()) : nullptr;
}
