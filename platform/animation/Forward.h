#pragma once
// Forward declarations of the animation module's types (platform/animation), for headers that only name them
// (pointers, references, Ref<T>, return types) and need not compile their definitions.

namespace Engine::Animation {

enum class AnimatorConditionMode;
enum class AnimatorControllerParameterType;
enum class AnimatorLayerBlendingMode;
enum class CurveProperty;
enum class StateEvent;
class AnimationClip;
struct AnimationClipOverride;
struct AnimationCurveBinding;
struct AnimationEvent;
class Animator;
struct AnimatorCondition;
struct AnimatorControllerLayer;
struct AnimatorControllerParameter;
class AnimatorOverrideController;
struct AnimatorState;
struct AnimatorStateInfo;
struct AnimatorStateTransition;
class AvatarMask;
class ClipEvents;
class RuntimeAnimatorController;
struct StateBehaviourEntry;
class StateMachineBehaviour;

}  // namespace Engine::Animation
