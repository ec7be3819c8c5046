/*
 * Resolves which clips a controller plays and teaches the asset loader to read controllers. An
 * override controller holds no states of its own to play: Source() walks down to the controller
 * that does, and ResolveClip() passes a clip up through the swaps of each level. The rest runs at
 * static initialisation, registering custom readers for behaviour entries and transitions and the
 * reflected fields of each record.
 */
#include "platform/animation/RuntimeAnimatorController.h"

#include <algorithm>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/assets/AssetValues.h"
#include "platform/runtime/Reflection.h"

namespace Engine::Animation {

RuntimeAnimatorController::RuntimeAnimatorController() = default;
RuntimeAnimatorController::RuntimeAnimatorController(const RuntimeAnimatorController& other) = default;
RuntimeAnimatorController::~RuntimeAnimatorController() = default;

// Layers come from Source(), but ResolveClip is called on this object, so an override lists its
// replacements instead of the base's clips. The linear search keeps first-seen order, and two
// states resolving to one clip give one entry. Empty states add nothing.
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

// Recursion ends at a plain controller, which returns itself: an override over an override over C
// gives C. A missing base anywhere in the chain gives null, which callers must check.
const RuntimeAnimatorController* AnimatorOverrideController::Source() const {
    const RuntimeAnimatorController* base = runtimeAnimatorController.Get();
    return base ? base->Source() : nullptr;
}

AnimationClip* AnimatorOverrideController::ResolveClip(AnimationClip* clip) const {
    // A base that is itself an override swaps first.
    if (const RuntimeAnimatorController* base = runtimeAnimatorController.Get()) clip = base->ResolveClip(clip);
    // Entries here are matched against the base's result. If the base swaps Walk for Run and this
    // level swaps Run for Sprint, Walk becomes Run, then Sprint; an entry here for Walk would not
    // match.
    if (!clip) return nullptr;
    // The first entry with a replacement wins. One whose replacement is empty is passed over, so
    // the clip stays unless a later entry matches.
    for (const auto& o : overrides) {
        if (o.original.Get() == clip && o.replacement) return o.replacement.Get();
    }
    return clip;
}

// The name is looked up among the base's clips after the base's own swaps, and this level's swaps
// don't affect it, so the same name keeps working once replaced. If several clips share the name,
// the last is taken. Without a base or a match, the overrides stay as they are.
void AnimatorOverrideController::SetOverride(const std::string& originalName, AnimationClip* replacement) {
    const RuntimeAnimatorController* base = runtimeAnimatorController.Get();
    if (!base) return;
    AnimationClip* original = nullptr;
    for (AnimationClip* clip : base->animationClips()) {
        if (clip->name() == originalName) original = clip;
    }
    if (!original) return;
    // Erasing first leaves at most one entry per original; with a null replacement the erase alone
    // restores the clip.
    std::erase_if(overrides, [original](const AnimationClipOverride& o) { return o.original.Get() == original; });
    if (replacement) overrides.push_back({Ref<AnimationClip>(original), Ref<AnimationClip>(replacement)});
}

}  // namespace Engine::Animation

// Copies the JSON once into a shared immutable value; copying the entry then copies just the
// pointer.
Engine::Animation::StateBehaviourEntry::StateBehaviourEntry(std::string type, const nlohmann::json& fields)
    : type(std::move(type)), fields(std::make_shared<const nlohmann::json>(fields)) {}

namespace {

using namespace Engine::Animation;

const bool behaviourReader = [] {
    Engine::AssetValues::RegisterReader<StateBehaviourEntry>(
        [](const nlohmann::json& json, StateBehaviourEntry& entry, Engine::AssetReadContext& context) {
            // Short form: a bare string is the class name, and fields is cleared in case the entry
            // held some.
            if (json.is_string()) {
                entry.type = json.get<std::string>();
                entry.fields = nullptr;
                return true;
            }
            // The order matters: indexing a const JSON object by an absent key is undefined, so
            // contains() must come before json["type"].
            if (!json.is_object() || !json.contains("type") || !json["type"].is_string()) {
                context.Error("expected a behaviour class name, or {\"type\": ..., \"fields\": {...}}");
                return false;
            }
            entry.type = json["type"].get<std::string>();
            // An absent "fields" gives a null pointer, while an explicit JSON null gives a pointer
            // to a null value.
            entry.fields = json.contains("fields") ? std::make_shared<const nlohmann::json>(json["fields"]) : nullptr;
            return true;
        });
    return true;
}();

}  // namespace

// These member names are also the keys in controller content, so renaming one breaks existing
// assets.
ENGINE_REFLECT(Engine::Animation::AnimatorControllerParameter) {
    ENGINE_SERIALIZE_FIELD(name);
    ENGINE_SERIALIZE_FIELD(type);
    ENGINE_SERIALIZE_FIELD(defaultFloat);
    ENGINE_SERIALIZE_FIELD(defaultInt);
    ENGINE_SERIALIZE_FIELD(defaultBool);
}

ENGINE_REFLECT(Engine::Animation::AnimatorCondition) {
    ENGINE_SERIALIZE_FIELD(parameter);
    ENGINE_SERIALIZE_FIELD(mode);
    ENGINE_SERIALIZE_FIELD(threshold);
}

ENGINE_REFLECT(Engine::Animation::AnimatorStateTransition) {
    ENGINE_SERIALIZE_FIELD(to);
    ENGINE_SERIALIZE_FIELD(conditions);
    ENGINE_SERIALIZE_FIELD(hasExitTime);
    ENGINE_SERIALIZE_FIELD(exitTime);
    ENGINE_SERIALIZE_FIELD(duration);
    ENGINE_SERIALIZE_FIELD(offset);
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
            // Only hasExitTime counts: a transition with exitTime 0.5, no conditions and
            // hasExitTime false is still reported. The reader then returns true, unlike after a
            // failed read.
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
    ENGINE_SERIALIZE_FIELD(name);
    ENGINE_SERIALIZE_FIELD(clip);
    ENGINE_SERIALIZE_FIELD(speed);
    ENGINE_SERIALIZE_FIELD(speedParameter);
    ENGINE_SERIALIZE_FIELD(loop);
    ENGINE_SERIALIZE_FIELD(tag);
    ENGINE_SERIALIZE_FIELD(timeParameter);
    ENGINE_SERIALIZE_FIELD(cycleOffset);
    ENGINE_SERIALIZE_FIELD(cycleOffsetParameter);
    ENGINE_SERIALIZE_FIELD(transitions);
    ENGINE_SERIALIZE_FIELD(behaviours);
}

ENGINE_REFLECT(Engine::Animation::AnimatorControllerLayer) {
    ENGINE_SERIALIZE_FIELD(name);
    ENGINE_SERIALIZE_FIELD(defaultWeight);
    ENGINE_SERIALIZE_FIELD(blendingMode);
    ENGINE_SERIALIZE_FIELD(states);
    ENGINE_SERIALIZE_FIELD(anyStateTransitions);
    ENGINE_SERIALIZE_FIELD(defaultState);
}

// Has a base and a factory because content names this type; the records above are plain values
// held inside it.
ENGINE_REFLECT(Engine::Animation::RuntimeAnimatorController) {
    reflect.Base<Engine::Asset>();
    ENGINE_SERIALIZE_FIELD(parameters);
    ENGINE_SERIALIZE_FIELD(layers);
    reflect.Factory();
}

ENGINE_REFLECT(Engine::Animation::AnimationClipOverride) {
    ENGINE_SERIALIZE_FIELD(original);
    ENGINE_SERIALIZE_FIELD(replacement);
}

// The inherited parameters and layers are not what Source() hands out, so the base's apply.
ENGINE_REFLECT(Engine::Animation::AnimatorOverrideController) {
    reflect.Base<Engine::Animation::RuntimeAnimatorController>();
    ENGINE_SERIALIZE_FIELD(runtimeAnimatorController);
    ENGINE_SERIALIZE_FIELD(overrides);
    reflect.Factory();
}
