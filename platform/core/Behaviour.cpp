/*
 * Keeps the enabled flag in step with the lifecycle and hands timed routines to the shared
 * scheduler, with this behaviour as their host.
 */
#include "platform/core/Behaviour.h"

#include "platform/core/Lifecycle.h"
#include "platform/time/RoutineScheduler.h"

namespace Engine {

Behaviour::~Behaviour() = default;

void Behaviour::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Before Awake only the flag is stored; Awake does not depend on it.
    if (sceneObject() && Detail::BehaviourAccess::Awakened(*this)) Detail::Reconcile(*this);
}

bool Behaviour::isActiveAndEnabled() const {
    return enabled_ && sceneObject() && sceneObject()->activeInHierarchy() && !Detail::ComponentAccess::IsDying(*this);
}

RoutineHandle Behaviour::StartCoroutine(Routine routine) {
    return Detail::RoutineScheduler::Instance().Start(*this, std::move(routine));
}

void Behaviour::StopCoroutine(RoutineHandle handle) {
    auto& scheduler = Detail::RoutineScheduler::Instance();
    // Empty handles and routines hosted by another behaviour are ignored.
    if (handle && scheduler.HostOf(handle.id()) == this) scheduler.Stop(handle.id());
}

void Behaviour::StopAllCoroutines() { Detail::RoutineScheduler::Instance().StopAll(*this); }

}  // namespace Engine
