#pragma once
// Animator controllers as data assets: parameters, layers of states and the transitions between
// them (RuntimeAnimatorController), and clip swaps over a base controller
// (AnimatorOverrideController).
//
// Content ("Animators/Guest.json"):
//     {"type": "Engine.Animation.RuntimeAnimatorController", "fields": {
//         "parameters": [{"name": "walk", "type": "Bool"}, {"name": "dance", "type": "Trigger"}],
//         "layers": [{"name": "Base Layer", "defaultState": "Idle", "states": [
//             {"name": "Idle", "clip": "Animation/Idle", "tag": "calm",
//              "transitions": [{"to": "Walk", "conditions": [{"parameter": "walk", "mode": "If"}]}]},
//             {"name": "Walk", "clip": "Animation/Walk", "speedParameter": "walkSpeed",
//              "behaviours": [{"type": "Tolvane.AnimationStateEnterTeller"}]}],
//             "anyStateTransitions": [{"to": "Dance", "conditions": [{"parameter": "dance", "mode": "If"}]}]}]}}
//
// - Parameters: Float, Int, Bool or Trigger, with a default value.
// - Layers: name, defaultWeight (1 unless given), blendingMode Override or Additive, the states,
//   the transitions from any state, and defaultState (the first state when not given).
// - States: name, clip (an AnimationClip by resource name; none gives an empty state one second
//   long), speed, speedParameter (a float parameter multiplying the speed), loop (the clip's loop
//   flag unless given), tag, timeParameter (a float parameter that gives the normalised time
//   instead of the clock), cycleOffset or cycleOffsetParameter (where the state starts, in
//   normalised time), the transitions leaving it, and behaviours (StateMachineBehaviour classes by
//   full name, with optional "fields" as for assets).
// - Transitions: to (a state of the same layer), conditions (all must hold), hasExitTime and
//   exitTime (normalised), duration (seconds of cross-fade, 0 for a cut), offset (normalised start
//   of the target). Condition modes: If, IfNot (bool or trigger), Greater, Less (float or int),
//   Equals, NotEqual (int).
// A transition with neither conditions nor an exit time would fire on every step; the loader
// reports it ("<file>: field '...': a transition to 'X' has no conditions and no exit time: it
// never fires") and the animator ignores it.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/animation/AnimationClip.h"
#include "platform/assets/Asset.h"
#include "platform/runtime/EnumInfo.h"

namespace Engine::Animation {

enum class AnimatorControllerParameterType { Float = 1, Int = 3, Bool = 4, Trigger = 9 };
ENGINE_DESCRIBE_ENUM(AnimatorControllerParameterType, Float, Int, Bool, Trigger);

enum class AnimatorConditionMode { If = 1, IfNot = 2, Greater = 3, Less = 4, Equals = 6, NotEqual = 7 };
ENGINE_DESCRIBE_ENUM(AnimatorConditionMode, If, IfNot, Greater, Less, Equals, NotEqual);

enum class AnimatorLayerBlendingMode { Override = 0, Additive = 1 };
ENGINE_DESCRIBE_ENUM(AnimatorLayerBlendingMode, Override, Additive);

struct AnimatorControllerParameter {
    std::string name;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
    float defaultFloat = 0.0f;
    int defaultInt = 0;
    bool defaultBool = false;
};

struct AnimatorCondition {
    std::string parameter;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0.0f;
};

struct AnimatorStateTransition {
    std::string to;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;
    float duration = 0.0f;
    float offset = 0.0f;

    bool NeverFires() const { return conditions.empty() && !hasExitTime; }
};

// A state machine behaviour to attach: its class and the content of its fields.
struct StateBehaviourEntry {
    StateBehaviourEntry() = default;
    StateBehaviourEntry(std::string type, const nlohmann::json& fields);

    std::string type;
    // The content of its fields, shared by the copies of the controller; null for none.
    std::shared_ptr<const nlohmann::json> fields;
};

struct AnimatorState {
    std::string name;
    Ref<AnimationClip> clip;
    float speed = 1.0f;
    std::string speedParameter;
    std::optional<bool> loop;
    std::string tag;
    std::string timeParameter;
    float cycleOffset = 0.0f;
    std::string cycleOffsetParameter;
    std::vector<AnimatorStateTransition> transitions;
    std::vector<StateBehaviourEntry> behaviours;
};

struct AnimatorControllerLayer {
    std::string name;
    float defaultWeight = 1.0f;
    AnimatorLayerBlendingMode blendingMode = AnimatorLayerBlendingMode::Override;
    std::vector<AnimatorState> states;
    std::vector<AnimatorStateTransition> anyStateTransitions;
    std::string defaultState;
};

class RuntimeAnimatorController : public Asset {
public:
    RuntimeAnimatorController();
    RuntimeAnimatorController(const RuntimeAnimatorController& other);
    ~RuntimeAnimatorController() override;

    std::vector<AnimatorControllerParameter> parameters;
    std::vector<AnimatorControllerLayer> layers;

    // The controller whose parameters and layers apply (itself, or an override's base).
    virtual const RuntimeAnimatorController* Source() const { return this; }
    // The clip to play for a state's clip (an override may swap it).
    virtual AnimationClip* ResolveClip(AnimationClip* clip) const { return clip; }
    // Every clip its states play, after overrides, without repeats.
    std::vector<AnimationClip*> animationClips() const;
};

struct AnimationClipOverride {
    Ref<AnimationClip> original;
    Ref<AnimationClip> replacement;
};

class AnimatorOverrideController : public RuntimeAnimatorController {
public:
    AnimatorOverrideController();
    AnimatorOverrideController(const AnimatorOverrideController& other);
    ~AnimatorOverrideController() override;

    Ref<RuntimeAnimatorController> runtimeAnimatorController;  // the base
    std::vector<AnimationClipOverride> overrides;

    const RuntimeAnimatorController* Source() const override;
    AnimationClip* ResolveClip(AnimationClip* clip) const override;
    // Swaps the clip named `originalName` (a clip of the base); null restores it.
    void SetOverride(const std::string& originalName, AnimationClip* replacement);
};

}  // namespace Engine::Animation
