#pragma once
// Animator: plays a RuntimeAnimatorController on its scene object.
//
// Contract:
// - Parameters (float, int, bool, trigger) by name or by hash (StringToHash(name)). Setting or
//   reading a parameter the controller lacks does nothing (reads give 0/false) and is logged once
//   per animator and name. GetBool also reads a trigger (set and not yet consumed). A trigger
//   stays set until a transition that tests it fires (which consumes it) or ResetTrigger.
// - Each layer is in one current state, and, during a cross-fade, also in a next state. States
//   advance by dt * animator speed * state speed (* its speed parameter) / clip length in
//   normalised time, which keeps growing over loops (2.5: half way through the third cycle); a
//   non-looping state holds its last pose but its normalised time still grows. A state with a
//   time parameter takes its normalised time from that parameter.
// - Transitions are checked after each step while the layer is not cross-fading (no
//   interruptions): the transitions from any state first (never back into the current state),
//   then those of the current state, in order; the first whose conditions all hold and whose exit
//   time (if it has one) has been reached fires. A looping state with an exit time below 1 reaches
//   it once per cycle; otherwise once the normalised time is at or past it. A transition with
//   neither conditions nor exit time never fires.
// - A long update is cut at every clip event, exit time and cross-fade end of every layer, so
//   that state callbacks (enter, exit) and clip events arrive in time order, and a transition
//   taken mid-update lets the new state run for the rest. OnStateUpdate, OnStateMove and
//   OnStateIK come once per update, after the stepping, for the current and the next state.
// - Clip events go to the components of the animator's object through ClipEvents; an event name
//   with no receiver is logged once per clip and name ("Clip event '<name>' of clip '<clip>' has
//   no receiver on <object>").
// - Transform curves of the playing clips are written after each update: layers in order,
//   override layers blending towards their clip's values by their weight, additive layers adding
//   (value - first key) * weight; a cross-fade blends the two states' values.
// - Play(state, layer, normalizedTime) and CrossFade(state, duration, layer, offset) take effect
//   at the next update (-1 for layer: the first layer that has the state).
// - Swapping the controller keeps the values of parameters that have the same name and type in
//   the new one; states start again at the defaults. Setting the controller it already plays
//   does the same without building anything anew, unless the controller has changed shape (its
//   base, the number of its parameters, layers or states, a clip an override resolves) or has
//   state behaviours (those are made new): controllers are not edited in place otherwise.
// - keepAnimatorStateOnDisable (true by default here) keeps states and parameters while the
//   animator is disabled or its object inactive; false resets both to the controller's defaults
//   when it is disabled, like Rebind().
// - The frame loop advances every active and enabled animator in the Animation phase (after the
//   routines, before LateUpdate) by the game frame time; Update(dt) does the same by hand.
// - An exception thrown by a state behaviour or a clip event receiver is logged and ends only
//   that call.
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <variant>
#include <vector>

#include "platform/animation/AnimationClip.h"
#include "platform/animation/RuntimeAnimatorController.h"
#include "platform/animation/StateMachineBehaviour.h"
#include "platform/core/Behaviour.h"

namespace Engine::Animation {

struct AnimatorStateInfo {
    int fullPathHash = 0;
    int shortNameHash = 0;
    int tagHash = 0;
    float normalizedTime = 0.0f;
    float length = 0.0f;
    float speed = 1.0f;
    float speedMultiplier = 1.0f;
    bool loop = false;

    bool IsName(std::string_view name) const;
    bool IsTag(std::string_view tag) const;
};

enum class StateEvent { Enter, Update, Exit };

using ClipEventArgument = std::variant<std::monostate, float, int, std::string, Object*>;

class Animator : public Behaviour {
public:
    Animator();
    Animator(const Animator& other);
    ~Animator() override;

    static int StringToHash(std::string_view name);

    RuntimeAnimatorController* runtimeAnimatorController() const { return controller_.Get(); }
    void SetRuntimeAnimatorController(RuntimeAnimatorController* controller);

    float speed() const { return speed_; }
    void SetSpeed(float speed) { speed_ = speed; }
    bool keepAnimatorStateOnDisable() const { return keepStateOnDisable_; }
    void SetKeepAnimatorStateOnDisable(bool keep) { keepStateOnDisable_ = keep; }

    void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name), name); }
    void SetTrigger(int hash) { SetTrigger(hash, {}); }
    void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name), name); }
    void ResetTrigger(int hash) { ResetTrigger(hash, {}); }
    void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value, name); }
    void SetBool(int hash, bool value) { SetBool(hash, value, {}); }
    bool GetBool(std::string_view name) const { return GetBool(StringToHash(name), name); }
    bool GetBool(int hash) const { return GetBool(hash, {}); }
    void SetInteger(std::string_view name, int value) { SetInteger(StringToHash(name), value, name); }
    void SetInteger(int hash, int value) { SetInteger(hash, value, {}); }
    int GetInteger(std::string_view name) const { return GetInteger(StringToHash(name), name); }
    int GetInteger(int hash) const { return GetInteger(hash, {}); }
    void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value, name); }
    void SetFloat(int hash, float value) { SetFloat(hash, value, {}); }
    float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name), name); }
    float GetFloat(int hash) const { return GetFloat(hash, {}); }
    int parameterCount() const { return static_cast<int>(params_.size()); }

    int layerCount() const { return static_cast<int>(layers_.size()); }
    int GetLayerIndex(std::string_view name) const;  // -1 when absent
    std::string GetLayerName(int layer) const;
    float GetLayerWeight(int layer) const;
    void SetLayerWeight(int layer, float weight);

    // Out-of-range layers give an empty record.
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
    bool IsInTransition(int layer) const;

    static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();
    void Play(std::string_view state, int layer = -1, float normalizedTime = kKeepTime);
    void CrossFade(std::string_view state, float normalizedTransitionDuration, int layer = -1,
                   float normalizedTimeOffset = kKeepTime);
    // States back to the defaults, parameters to their default values.
    void Rebind();

    void Update(float deltaTime);

    // What a clip event or a state would deliver, for tests and tools.
    void RaiseClipEvent(std::string_view functionName, const ClipEventArgument& argument = {});
    void RaiseStateEvent(int layer, std::string_view state, StateEvent event);

    // The state machine behaviours of type T on this animator's states.
    template <class T>
    std::vector<T*> GetBehaviours() const {
        std::vector<T*> found;
        for (const auto& layer : layers_) {
            for (const auto& state : layer.states) {
                for (const auto& b : state.behaviours) {
                    if (auto* typed = dynamic_cast<T*>(b.get())) found.push_back(typed);
                }
            }
        }
        return found;
    }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Condition {
        int param = -1;
        AnimatorConditionMode mode = AnimatorConditionMode::If;
        float threshold = 0.0f;
    };
    struct Transition {
        int to = -1;
        std::vector<Condition> conditions;
        bool hasExitTime = false;
        double exitTime = 1.0;
        double duration = 0.0;
        double offset = 0.0;
    };
    struct State {
        std::string name;
        int fullHash = 0;
        int shortHash = 0;
        int tagHash = 0;
        const AnimationClip* clip = nullptr;
        double length = 1.0;
        bool loop = false;
        float speed = 1.0f;
        int speedParam = -1;
        int timeParam = -1;
        int cycleParam = -1;
        float cycleOffset = 0.0f;
        std::vector<Transition> transitions;
        std::vector<std::unique_ptr<StateMachineBehaviour>> behaviours;
    };
    struct Layer {
        std::string name;
        AnimatorLayerBlendingMode blending = AnimatorLayerBlendingMode::Override;
        std::vector<State> states;
        std::vector<Transition> any;
        int defaultState = 0;
        float defaultWeight = 1.0f;
        // Running state.
        float weight = 1.0f;
        int current = -1;
        double norm = 0.0;
        bool currentFresh = true;
        bool pendingEnter = true;
        int next = -1;
        double nextNorm = 0.0;
        bool nextFresh = false;
        double fadeElapsed = 0.0;
        double fadeDuration = 0.0;
        // Play / CrossFade waiting for the next update.
        int requested = -1;
        double requestedTime = 0.0;
        bool requestedKeepTime = true;
        double requestedFade = -1.0;  // < 0: a cut
    };
    struct Param {
        std::string name;
        int hash = 0;
        AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
        float f = 0.0f;
        int i = 0;
        bool b = false;
        float defaultFloat = 0.0f;
        int defaultInt = 0;
        bool defaultBool = false;
    };

    void Build();
    bool StillBuiltFrom(const RuntimeAnimatorController& controller) const;
    void RestartKeepingParameters();
    void ResetStateAndParameters();
    int FindParam(int hash) const;
    Param* Writable(int hash, std::string_view name, AnimatorControllerParameterType type);
    const Param* Readable(int hash, std::string_view name) const;
    void WarnMissing(int hash, std::string_view name) const;
    void SetTrigger(int hash, std::string_view name);
    void ResetTrigger(int hash, std::string_view name);
    void SetBool(int hash, bool value, std::string_view name);
    bool GetBool(int hash, std::string_view name) const;
    void SetInteger(int hash, int value, std::string_view name);
    int GetInteger(int hash, std::string_view name) const;
    void SetFloat(int hash, float value, std::string_view name);
    float GetFloat(int hash, std::string_view name) const;

    double StateSpeed(const State& state) const;
    AnimatorStateInfo InfoOf(const Layer& layer, int state, double norm) const;
    void ApplyRequests(int layerIndex);
    double Boundary(const Layer& layer) const;
    double NextEventAfter(const State& state, double norm) const;
    void StepLayer(int layerIndex, double dt);
    void FireEvents(const State& state, double from, double to, bool inclusive);
    bool ConditionsHold(const Transition& transition) const;
    bool ExitReached(const State& state, const Transition& transition, double from, double to) const;
    void TakeTransition(int layerIndex, const Transition& transition);
    void Enter(int layerIndex, int state, double norm);
    void Notify(int layerIndex, int state, double norm, StateEvent event);
    void DeliverClipEvent(const AnimationEvent& event, std::string_view clipName);
    void ApplyCurves();
    bool Gone() const { return !IsAlive(); }

    Ref<RuntimeAnimatorController> controller_;
    std::vector<Layer> layers_;
    std::vector<Param> params_;
    std::unordered_map<int, int> paramByHash_;
    float speed_ = 1.0f;
    bool keepStateOnDisable_ = true;
    bool hasCurves_ = false;
    bool updating_ = false;
    RuntimeAnimatorController* pendingController_ = nullptr;
    bool controllerPending_ = false;
    mutable std::unordered_set<int> warnedParams_;
    // The controller whose layers and parameters the last build read (0: none).
    InstanceId builtSource_ = 0;
    struct ParamValue {
        float f;
        int i;
        bool b;
    };
    std::vector<ParamValue> keptValues_;  // RestartKeepingParameters' own, kept
};

}  // namespace Engine::Animation
