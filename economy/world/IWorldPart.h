#pragma once
// IWorldPart: one part of a world (power-ups, aspects, boosters, living life, the avatar's
// appearance) as the world drives it through its phases. The world keeps the parts and their order
// in one list (World::ForEachPart), so every phase walks the same list:
// - OnWorldAttach(world): the owning world is set, before the world injects its parameter graph.
// - OnWorldWakeup(world): after the graph is injected.
// - OnWorldLoad(file): the part reads its records from the world's file.
// - OnWorldBegin(world): play starts.
// - OnWorldSave(file): the part stores its records; the world writes the file afterwards.
// Every phase but attach does nothing unless the part overrides it. Main thread only.
#include "economy/storage/IPersistentDataStorage.h"
#include "platform/core/Ref.h"

namespace Vesk {

class World;

class IWorldPart {
public:
    virtual ~IWorldPart() = default;

    virtual void OnWorldAttach(const Engine::Ref<World>& world) = 0;
    virtual void OnWorldWakeup(World&) {}
    virtual void OnWorldLoad(IPersistentDataStorage&) {}
    virtual void OnWorldBegin(World&) {}
    virtual void OnWorldSave(IPersistentDataStorage&) {}
};

}  // namespace Vesk
