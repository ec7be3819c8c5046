#pragma once
// Behaviour: a component with an enabled flag and the engine's lifecycle callbacks.
//
// Lifecycle (every callback is a protected virtual with an empty default; override what you need):
// - Awake: once, when the scene object is first active in the hierarchy (at AddComponent on an
//   active object, when its scene finishes building, when an inactive object or ancestor becomes
//   active, or inside Instantiate when the clone lands active). Runs whether or not the behaviour
//   is enabled.
// - OnEnable: each time the behaviour becomes active-and-enabled (object active in hierarchy and
//   enabled flag set); directly after Awake for the same behaviour when both are due.
// - Start: once, at the beginning of the first frame in which the behaviour is active and
//   enabled, before its first FixedUpdate or Update. A behaviour disabled before that frame gets
//   Start the next time it is enabled.
// - FixedUpdate, Update, LateUpdate: each frame phase (see platform/time/FrameLoop.h), only for
//   behaviours that are active, enabled and started.
// - OnDisable: each time it stops being active-and-enabled (SetEnabled(false), SetActive(false)
//   on its object or an ancestor, destruction, scene unload).
// - OnDestroy: once, when destroyed, if Awake ran; after OnDisable.
// - OnApplicationPause(bool), OnApplicationFocus(bool), OnApplicationQuit(): to every active and
//   enabled behaviour that has awakened.
// Order within a phase and within one activation or deactivation: execution-order priority of
// the dynamic type (ExecutionOrder.h; default 0, lower first), then hierarchy order (scene load
// order, root order, depth first with the object before its children, components in the order
// they were added). Within one activation each behaviour gets Awake then OnEnable before the next
// behaviour gets its calls. The callbacks re-check the state right before each call, so a callback
// that changes activity (or destroys things) is honoured by the rest of the cascade.
//
// Exceptions: an exception escaping any callback is logged on the error channel with the
// behaviour as context ("<Callback>: <what>") and ends only that callback; the engine carries on.
//
// Timed routines: StartCoroutine runs the routine at once up to its first wait and returns its
// handle; later steps run from the frame loop (platform/time/Routine.h). Starting on a behaviour
// whose object is inactive is refused with an error log and returns an empty handle. Every
// routine of a behaviour ends when its object (or an ancestor) is deactivated or when the
// behaviour or its object is destroyed; disabling only the behaviour does not stop them.
// StopCoroutine stops only routines started on this behaviour.
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/time/Routine.h"

namespace Engine {

namespace Detail {
struct BehaviourAccess;
}

class Behaviour : public Component {
public:
    ~Behaviour() override;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled and the scene object is active in the hierarchy.
    bool isActiveAndEnabled() const;

    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(RoutineHandle handle);
    void StopAllCoroutines();

protected:
    Behaviour() = default;
    // Copies the enabled flag; the lifecycle state of the copy starts afresh.
    Behaviour(const Behaviour& other) : Component(other), enabled_(other.enabled_) {}

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool paused) { (void)paused; }
    virtual void OnApplicationFocus(bool focused) { (void)focused; }
    virtual void OnApplicationQuit() {}

private:
    friend struct Detail::BehaviourAccess;

    bool enabled_ = true;
    bool awakened_ = false;
    bool enableDelivered_ = false;  // OnEnable ran and OnDisable has not yet
    bool started_ = false;
    bool startQueued_ = false;
    std::vector<std::uint64_t> routines_;  // ids of the routines hosted here, in start order
};

}  // namespace Engine

#include "platform/core/SceneObject.h"
