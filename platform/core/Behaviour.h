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
// Frame phases visit only the behaviours whose class overrides that phase's callback (see
// Detail::PhasesOf below), so a behaviour with only an Update costs nothing in FixedUpdate.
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
#include <type_traits>
#include <vector>

#include "platform/core/Component.h"
#include "platform/time/Routine.h"

namespace Engine {

namespace Detail {
struct BehaviourAccess;
struct BehaviourPhases;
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
    Behaviour(const Behaviour& other) : Component(other), enabled_(other.enabled_), phases_(other.phases_) {}

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    // True while FixedUpdate does nothing (a class whose setting picks the phase it animates in):
    // a fixed step that called only such behaviours, and ran nothing else, stands for the frame's
    // other fixed steps, which then call nobody (FrameLoop.h).
    virtual bool FixedUpdateIdle() const { return false; }
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool paused) { (void)paused; }
    virtual void OnApplicationFocus(bool focused) { (void)focused; }
    virtual void OnApplicationQuit() {}

private:
    friend struct Detail::BehaviourAccess;
    friend struct Detail::BehaviourPhases;

    bool enabled_ = true;
    bool awakened_ = false;
    bool enableDelivered_ = false;  // OnEnable ran and OnDisable has not yet
    bool started_ = false;
    bool startQueued_ = false;
    bool listed_ = false;  // in the engine's phase lists (Lifecycle.cpp keeps them)
    std::uint8_t phases_ = 0xFF;  // the frame phases its class overrides (all until known)
    std::vector<std::uint64_t> routines_;  // ids of the routines hosted here, in start order
};

namespace Detail {

enum FramePhaseBit : std::uint8_t {
    kFixedUpdatePhase = 1,
    kUpdatePhase = 2,
    kLateUpdatePhase = 4,
    kAllFramePhases = 0xFF,
};

// Seen from a class derived from T, `&Probe::Update` names the Update that T declares or
// inherits, and its class type tells which: Behaviour's own empty one, or an override. An
// override that cannot be named from there (private, overloaded) counts as implemented.
template <class T>
struct PhaseProbe : T {
    template <class P = PhaseProbe>
    static constexpr std::uint8_t Mask() {
        using Empty = void (Behaviour::*)();
        std::uint8_t mask = 0;
        if constexpr (requires { &P::FixedUpdate; }) {
            if constexpr (!std::is_same_v<decltype(&P::FixedUpdate), Empty>) mask |= kFixedUpdatePhase;
        } else {
            mask |= kFixedUpdatePhase;
        }
        if constexpr (requires { &P::Update; }) {
            if constexpr (!std::is_same_v<decltype(&P::Update), Empty>) mask |= kUpdatePhase;
        } else {
            mask |= kUpdatePhase;
        }
        if constexpr (requires { &P::LateUpdate; }) {
            if constexpr (!std::is_same_v<decltype(&P::LateUpdate), Empty>) mask |= kLateUpdatePhase;
        } else {
            mask |= kLateUpdatePhase;
        }
        return mask;
    }
};

// The frame phases (kFixedUpdatePhase, ...) whose callback T overrides; all for a final class,
// which cannot be probed.
template <class T>
constexpr std::uint8_t PhasesOf() {
    if constexpr (std::is_final_v<T>) {
        return kAllFramePhases;
    } else {
        return PhaseProbe<T>::Mask();
    }
}

struct BehaviourPhases {
    static std::uint8_t Of(const Behaviour& behaviour) { return behaviour.phases_; }
    static void Set(Behaviour& behaviour, std::uint8_t phases) { behaviour.phases_ = phases; }
};

// Called by AddComponent<T> for every behaviour class (declared in SceneObject.h).
template <class T>
void NoteBehaviourPhases(Component& component) {
    BehaviourPhases::Set(static_cast<Behaviour&>(component), PhasesOf<T>());
}

}  // namespace Detail

}  // namespace Engine

#include "platform/core/SceneObject.h"
