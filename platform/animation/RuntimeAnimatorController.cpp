#include "platform/animation/RuntimeAnimatorController.h"

#include <algorithm>

#include "platform/assets/AssetValues.h"
#include "platform/runtime/Reflection.h"

namespace Engine::Animation {

RuntimeAnimatorController::RuntimeAnimatorController() = default;
RuntimeAnimatorController::RuntimeAnimatorController(const RuntimeAnimatorController& other) = default;
RuntimeAnimatorController::~RuntimeAnimatorController() = default;

std::vector<AnimationClip*> RuntimeAnimatorController::animationClips() const {
    std::vector<AnimationClip*> clips;
    const RuntimeAnimatorController* source = Source();
    if (!source) return clips;
    for (const auto& layer : source->layers) {
        for (const auto& state : layer.states) {
            AnimationClip* clip = ResolveClip(state.clip.Get());
            if (clip && std::find(clips.begin(), clips.end(), clip) == clips.end()) clips.push_back(clip);
        }
    }
    return clips;
}

AnimatorOverrideController::AnimatorOverrideController() = default;
AnimatorOverrideController::AnimatorOverrideController(const AnimatorOverrideController& other) = default;
AnimatorOverrideController::~AnimatorOverrideController() = default;

const RuntimeAnimatorController* AnimatorOverrideController::Source() const {
    const RuntimeAnimatorController* base = runtimeAnimatorController.Get();
    return base ? base->Source() : nullptr;
}

AnimationClip* AnimatorOverrideController::ResolveClip(AnimationClip* clip) const {
    // A base that is itself an override swaps first.
    if (const RuntimeAnimatorController* base = runtimeAnimatorController.Get()) clip = base->ResolveClip(clip);
    if (!clip) return nullptr;
    for (const auto& o : overrides) {
        if (o.original.Get() == clip && o.replacement) return o.replacement.Get();
    }
    return clip;
}

void AnimatorOverrideController::SetOverride(const std::string& originalName, AnimationClip* replacement) {
    const RuntimeAnimatorController* base = runtimeAnimatorController.Get();
    if (!base) return;
    AnimationClip* original = nullptr;
    for (AnimationClip* clip : base->animationClips()) {
        if (clip->name() == originalName) original = clip;
    }
    if (!original) return;
    std::erase_if(overrides, [original](const AnimationClipOverride& o) { return o.original.Get() == original; });
    if (replacement) overrides.push_back({Ref<AnimationClip>(original), Ref<AnimationClip>(replacement)});
}

}  // namespace Engine::Animation

namespace {

using namespace Engine::Animation;

const bool behaviourReader = [] {
    Engine::AssetValues::RegisterReader<StateBehaviourEntry>(
        [](const nlohmann::json& json, StateBehaviourEntry& entry, Engine::AssetReadContext& context) {
            if (json.is_string()) {
                entry.type = json.get<std::string>();
                entry.fields = nlohmann::json::object();
                return true;
            }
            if (!json.is_object() || !json.contains("type") || !json["type"].is_string()) {
                context.Error("expected a behaviour class name, or {\"type\": ..., \"fields\": {...}}");
                return false;
            }
            entry.type = json["type"].get<std::string>();
            entry.fields = json.contains("fields") ? json["fields"] : nlohmann::json::object();
            return true;
        });
    return true;
}();

}  // namespace

ENGINE_REFLECT(Engine::Animation::AnimatorControllerParameter) {
    using P = Engine::Animation::AnimatorControllerParameter;
    Engine::SerializeField(reflect, "name", &P::name);
    Engine::SerializeField(reflect, "type", &P::type);
    Engine::SerializeField(reflect, "defaultFloat", &P::defaultFloat);
    Engine::SerializeField(reflect, "defaultInt", &P::defaultInt);
    Engine::SerializeField(reflect, "defaultBool", &P::defaultBool);
}

ENGINE_REFLECT(Engine::Animation::AnimatorCondition) {
    using C = Engine::Animation::AnimatorCondition;
    Engine::SerializeField(reflect, "parameter", &C::parameter);
    Engine::SerializeField(reflect, "mode", &C::mode);
    Engine::SerializeField(reflect, "threshold", &C::threshold);
}

ENGINE_REFLECT(Engine::Animation::AnimatorStateTransition) {
    using T = Engine::Animation::AnimatorStateTransition;
    Engine::SerializeField(reflect, "to", &T::to);
    Engine::SerializeField(reflect, "conditions", &T::conditions);
    Engine::SerializeField(reflect, "hasExitTime", &T::hasExitTime);
    Engine::SerializeField(reflect, "exitTime", &T::exitTime);
    Engine::SerializeField(reflect, "duration", &T::duration);
    Engine::SerializeField(reflect, "offset", &T::offset);
}

namespace {
// Registered after the derived record reader exists: it reads the record the usual way, then
// reports a transition that could never fire.
const bool transitionReader = [] {
    Engine::AssetValues::RegisterReader<AnimatorStateTransition>(
        [](const nlohmann::json& json, AnimatorStateTransition& transition, Engine::AssetReadContext& context) {
            if (!Engine::AssetValues::Detail::ReadRecord(json, Engine::InstancePtr(&transition),
                                                          typeid(AnimatorStateTransition), context)) {
                return false;
            }
            if (transition.NeverFires()) {
                context.Error("a transition to '" + transition.to +
                              "' has no conditions and no exit time: it never fires");
            }
            return true;
        });
    return true;
}();
}  // namespace

ENGINE_REFLECT(Engine::Animation::AnimatorState) {
    using S = Engine::Animation::AnimatorState;
    Engine::SerializeField(reflect, "name", &S::name);
    Engine::SerializeField(reflect, "clip", &S::clip);
    Engine::SerializeField(reflect, "speed", &S::speed);
    Engine::SerializeField(reflect, "speedParameter", &S::speedParameter);
    Engine::SerializeField(reflect, "loop", &S::loop);
    Engine::SerializeField(reflect, "tag", &S::tag);
    Engine::SerializeField(reflect, "timeParameter", &S::timeParameter);
    Engine::SerializeField(reflect, "cycleOffset", &S::cycleOffset);
    Engine::SerializeField(reflect, "cycleOffsetParameter", &S::cycleOffsetParameter);
    Engine::SerializeField(reflect, "transitions", &S::transitions);
    Engine::SerializeField(reflect, "behaviours", &S::behaviours);
}

ENGINE_REFLECT(Engine::Animation::AnimatorControllerLayer) {
    using L = Engine::Animation::AnimatorControllerLayer;
    Engine::SerializeField(reflect, "name", &L::name);
    Engine::SerializeField(reflect, "defaultWeight", &L::defaultWeight);
    Engine::SerializeField(reflect, "blendingMode", &L::blendingMode);
    Engine::SerializeField(reflect, "states", &L::states);
    Engine::SerializeField(reflect, "anyStateTransitions", &L::anyStateTransitions);
    Engine::SerializeField(reflect, "defaultState", &L::defaultState);
}

ENGINE_REFLECT(Engine::Animation::RuntimeAnimatorController) {
    using C = Engine::Animation::RuntimeAnimatorController;
    reflect.Base<Engine::Asset>();
    Engine::SerializeField(reflect, "parameters", &C::parameters);
    Engine::SerializeField(reflect, "layers", &C::layers);
    reflect.Factory();
}

ENGINE_REFLECT(Engine::Animation::AnimationClipOverride) {
    using O = Engine::Animation::AnimationClipOverride;
    Engine::SerializeField(reflect, "original", &O::original);
    Engine::SerializeField(reflect, "replacement", &O::replacement);
}

ENGINE_REFLECT(Engine::Animation::AnimatorOverrideController) {
    using C = Engine::Animation::AnimatorOverrideController;
    reflect.Base<Engine::Animation::RuntimeAnimatorController>();
    Engine::SerializeField(reflect, "runtimeAnimatorController", &C::runtimeAnimatorController);
    Engine::SerializeField(reflect, "overrides", &C::overrides);
    reflect.Factory();
}
