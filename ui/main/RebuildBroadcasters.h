#pragma once
// Components that force a layout rebuild when a bound value changes.
// - LayoutRebuildBroadcaster.Set(value): the first value is stored and broadcast only when
//   onFirstSet; later values are stored and broadcast when they differ by value, and an equal one
//   only when onEveryLaterSet. Broadcasting marks the own rectangle for a rebuild and rebuilds the
//   nearest layout group among the parents at once.
// - SubMeshRebuildBroadcaster.Broadcast(value): a value that differs from the stored one switches
//   `mesh` off and on again, then is stored.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/runtime/Any.h"

class LayoutRebuildBroadcaster : public Engine::Behaviour {
public:
    LayoutRebuildBroadcaster() = default;
    LayoutRebuildBroadcaster(const LayoutRebuildBroadcaster& other)
        : Behaviour(other), onFirstSet(other.onFirstSet), onEveryLaterSet(other.onEveryLaterSet) {}

    bool onFirstSet = false;
    bool onEveryLaterSet = false;
    bool firstSet = false;
    Engine::Any trackingValue;

    void Set(Engine::Any value);
    void SetRndFloat();

private:
    void BroadcastRebuild();
};

class SubMeshRebuildBroadcaster : public Engine::Behaviour {
public:
    SubMeshRebuildBroadcaster() = default;
    SubMeshRebuildBroadcaster(const SubMeshRebuildBroadcaster& other) : Behaviour(other), mesh(other.mesh) {}

    Engine::Ref<Engine::Behaviour> mesh;
    Engine::Any trackingValue;

    void Broadcast(Engine::Any value);
};
