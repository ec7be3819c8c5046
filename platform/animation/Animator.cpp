/*
 * Plays controller states on a scene object. Build compiles the controller's data into layers
 * whose transitions and conditions refer to states and parameters by index. Once a frame
 * AdvanceAll calls Update on the enabled animators. Update applies play requests, steps the layers
 * in slices that end at events, exit times and fade ends, notifies the state behaviours, and
 * finally writes curve values to transforms. Callbacks can destroy, disable or re-equip the
 * animator midway, so the code checks Gone() after them and delays controller swaps until the
 * update is over.
 */
#include "platform/animation/Animator.h"

#include <algorithm>
#include <set>

#include <nlohmann/json.hpp>

#include "platform/animation/ClipEvents.h"
#include "platform/assets/AssetValues.h"
#include "platform/assets/Resources.h"
#include "platform/core/Lifecycle.h"
#include "platform/core/SceneObject.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Reflection.h"
#include "platform/time/EngineReset.h"
#include "platform/time/FrameLoop.h"
#include "platform/time/Time.h"

namespace Engine::Animation {

namespace {

// Tolerance for comparing times, both normalised and in seconds. A step cut exactly at an event
// may land a rounding error short of it; the margin counts the event as reached, and keeps the
// next step from firing it again.
constexpr double kEpsilon = 1e-9;
// A long update is cut at boundaries; this many cuts at most (then the rest in one step), so a
// clip packed with events cannot stall a frame.
constexpr int kMaxSteps = 256;

struct AnimatorSystem {
    // Enabled animators in the order they were enabled, which is also the order they are updated
    // in. OnEnable checks for an existing entry, so an animator is listed once.
    std::vector<Animator*> active;
    // The frame's copy of `active`, kept so that a steady frame does not allocate it again.
    std::vector<Animator*> snapshot;
    bool advancing = false;
    std::set<std::pair<std::string, std::string>> warnedEvents;  // (clip, function)
    bool hooked = false;
};

AnimatorSystem& System() {
    // Never destroyed: animators still alive when the process exits unregister from it.
    static AnimatorSystem* system = new AnimatorSystem;
    return *system;
}

void AdvanceAll() {
    AnimatorSystem& system = System();
    // A callback that runs the animation phase again returns here, because a nested pass would
    // overwrite the snapshot the outer loop is walking.
    if (system.active.empty() || system.advancing) return;
    // Animators made or gone during the pass take part from the next frame on.
    system.snapshot.assign(system.active.begin(), system.active.end());
    system.advancing = true;
    // A guard object clears the flag, so it is also cleared when an exception leaves the loop.
    // Otherwise animators would stay frozen from then on.
    struct Done {
        AnimatorSystem& system;
        ~Done() { system.advancing = false; }
    } done{system};
    // Objects destroyed by callbacks keep their memory until the pass is over.
    Engine::Detail::CallbackScope scope;
    const float dt = Time::deltaTime();
    for (Animator* animator : system.snapshot) {
        // Callbacks of animators earlier in the snapshot may have destroyed or disabled this one
        // since the copy was made.
        if (!animator->IsAlive() || !animator->isActiveAndEnabled()) continue;
        animator->Update(dt);
    }
}

void EnsureHooked() {
    // Each default construction comes through here, and the flag limits it to one hook and one
    // reset handler. The handler leaves the flag set, so a reset does not lead to a second hook.
    if (System().hooked) return;
    System().hooked = true;
    FrameLoop::AddPhaseHook(FramePhase::Animation, "Animators", AdvanceAll);
    AddResetHandler([] {
        System().active.clear();
        System().warnedEvents.clear();
    });
}

double Frac(double x) { return x - std::floor(x); }

}  // namespace

bool AnimatorStateInfo::IsName(std::string_view name) const {
    const int hash = Animator::StringToHash(name);
    // Either form is accepted: the state's own name, or the layer and state joined by a dot, as in
    // "Base.Walk".
    return hash == fullPathHash || hash == shortNameHash;
}

bool AnimatorStateInfo::IsTag(std::string_view tag) const { return Animator::StringToHash(tag) == tagHash; }

int Animator::StringToHash(std::string_view name) {
    // FNV-1a, 32 bits: stable across runs and platforms, so hashes can be stored.
    std::uint32_t h = 2166136261u;
    // Reading the bytes as unsigned keeps characters above 127 from being sign-extended, which
    // would change the hash between platforms. The multiplication wraps at 32 bits by design, and
    // the result may be negative as an int.
    for (unsigned char c : name) {
        h ^= c;
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

Animator::Animator() { EnsureHooked(); }

Animator::Animator(const Animator& other)
    : Behaviour(other), controller_(other.controller_), speed_(other.speed_), keepStateOnDisable_(other.keepStateOnDisable_) {
    // The copy shares the controller but builds its own layers and behaviours, and starts in the
    // default states with default parameter values. It needs no hook call, since the animator it
    // copies from has already led to one.
    Build();
}

// The system holds raw pointers, so a destroyed animator has to be removed here.
Animator::~Animator() { std::erase(System().active, this); }

void Animator::OnEnable() {
    if (std::find(System().active.begin(), System().active.end(), this) == System().active.end()) {
        System().active.push_back(this);
    }
}

void Animator::OnDisable() {
    std::erase(System().active, this);
    // Unless the state is kept, disabling puts parameters, weights and layers back to their
    // defaults, and enabling again starts the default states with a new enter notification.
    if (!keepStateOnDisable_) ResetStateAndParameters();
}

void Animator::SetRuntimeAnimatorController(RuntimeAnimatorController* controller) {
    // Build clears the layers and with them the behaviour objects, one of which may be running its
    // callback right now. Of several swaps during one update, the last one counts.
    if (updating_) {
        // Swapped from inside one of its own callbacks: after the update.
        pendingController_ = controller;
        controllerPending_ = true;
        return;
    }
    if (controller && controller == controller_.Get() && StillBuiltFrom(*controller)) {
        // The same controller again (a pooled actor set up anew): what Build would make is what
        // the animator has, so only the states start again.
        RestartKeepingParameters();
        return;
    }
    // Build clears the parameter list, so the old one is moved out first. Values carry over by
    // name and type: a float "speed" keeps its value if the new controller also has a float
    // "speed", while an int of that name starts at its default.
    std::vector<Param> previous = std::move(params_);
    controller_ = controller;
    Build();
    for (Param& p : params_) {
        for (const Param& old : previous) {
            if (old.name == p.name && old.type == p.type) {
                p.f = old.f;
                p.i = old.i;
                p.b = old.b;
            }
        }
    }
}

bool Animator::StillBuiltFrom(const RuntimeAnimatorController& controller) const {
    const RuntimeAnimatorController* source = controller.Source();
    // The id recorded by Build is compared with the source's, so a different override controller
    // over the same source can still match if it resolves the same clips.
    if (!source || source->GetInstanceID() != builtSource_) return false;
    // Beyond the id, only counts and resolved clips are compared. Names, transitions or parameter
    // defaults edited in place on the same source are not noticed here.
    if (source->parameters.size() != params_.size() || source->layers.size() != layers_.size()) return false;
    for (std::size_t l = 0; l < layers_.size(); ++l) {
        const auto& states = source->layers[l].states;
        if (states.size() != layers_[l].states.size()) return false;
        for (std::size_t s = 0; s < states.size(); ++s) {
            // Behaviours are made new by every build; an override may have swapped a clip since.
            if (!states[s].behaviours.empty()) return false;
            if (controller.ResolveClip(states[s].clip.Get()) != layers_[l].states[s].clip) return false;
        }
    }
    return true;
}

void Animator::RestartKeepingParameters() {
    // The values are saved first because the reset overwrites them with defaults. Entry k belongs
    // to parameter k.
    keptValues_.clear();
    for (const Param& p : params_) keptValues_.push_back({p.f, p.i, p.b});
    ResetStateAndParameters();
    // As a swap keeps them: each takes the value of the last parameter of its name and type.
    for (Param& p : params_) {
        for (std::size_t k = 0; k < params_.size(); ++k) {
            const Param& old = params_[k];
            if (old.name == p.name && old.type == p.type) {
                p.f = keptValues_[k].f;
                p.i = keptValues_[k].i;
                p.b = keptValues_[k].b;
            }
        }
    }
}

void Animator::Build() {
    // Everything is cleared before the controller is looked at, so an animator without one ends up
    // with no layers, and Update returns at once.
    layers_.clear();
    params_.clear();
    paramByHash_.clear();
    hasCurves_ = false;
    builtSource_ = 0;
    const RuntimeAnimatorController* owner = controller_.Get();
    const RuntimeAnimatorController* source = owner ? owner->Source() : nullptr;
    if (!source) return;
    builtSource_ = source->GetInstanceID();

    for (const auto& p : source->parameters) {
        Param param;
        param.name = p.name;
        param.hash = StringToHash(p.name);
        param.type = p.type;
        param.defaultFloat = p.defaultFloat;
        param.defaultInt = p.defaultInt;
        param.defaultBool = p.defaultBool;
        // When two parameters share a hash, emplace keeps the first index, so lookups by hash find
        // the earlier one.
        paramByHash_.emplace(param.hash, static_cast<int>(params_.size()));
        params_.push_back(std::move(param));
    }
    // Room for a restart's copy of the values, so that restarting a built animator allocates nothing.
    keptValues_.reserve(params_.size());
    // Minus one stands for both an empty and an unknown name. As a speed, time or cycle parameter
    // it means none is used; in a condition it makes the transition impossible. The parameters
    // must be complete before this is used.
    auto paramIndex = [this](const std::string& name) { return name.empty() ? -1 : FindParam(StringToHash(name)); };

    for (const auto& l : source->layers) {
        Layer layer;
        layer.name = l.name;
        layer.blending = l.blendingMode;
        layer.defaultWeight = l.defaultWeight;
        // The search runs over the source list and not the half-built layer, so a transition can
        // lead to a state further down. The first state of that name wins.
        auto stateIndex = [&l](const std::string& name) {
            for (std::size_t i = 0; i < l.states.size(); ++i) {
                if (l.states[i].name == name) return static_cast<int>(i);
            }
            return -1;
        };
        auto compile = [&](const AnimatorStateTransition& t) {
            Transition out;
            out.to = stateIndex(t.to);
            out.hasExitTime = t.hasExitTime;
            out.exitTime = t.exitTime;
            out.duration = t.duration;
            out.offset = t.offset;
            for (const auto& c : t.conditions) out.conditions.push_back({paramIndex(c.parameter), c.mode, c.threshold});
            return out;
        };
        for (const auto& s : l.states) {
            State state;
            state.name = s.name;
            state.fullHash = StringToHash(l.name + "." + s.name);
            state.shortHash = StringToHash(s.name);
            state.tagHash = StringToHash(s.tag);
            // The clip is resolved through the assigned controller, not its source, so that
            // overrides take effect.
            state.clip = owner->ResolveClip(s.clip.Get());
            // A state without a clip, or with a clip of no length, counts as one second long. This
            // keeps the length above zero, and the time calculations divide by it.
            state.length = state.clip && state.clip->length > 0.0f ? state.clip->length : 1.0;
            // The state's own setting comes first, then the clip's; without either the state does
            // not loop.
            state.loop = s.loop.value_or(state.clip ? state.clip->loop : false);
            state.speed = s.speed;
            state.speedParam = paramIndex(s.speedParameter);
            state.timeParam = paramIndex(s.timeParameter);
            state.cycleParam = paramIndex(s.cycleOffsetParameter);
            state.cycleOffset = s.cycleOffset;
            // Lets Update skip the curve pass altogether for controllers whose clips carry only
            // events.
            if (state.clip && !state.clip->curves.empty()) hasCurves_ = true;
            for (const auto& t : s.transitions) {
                if (t.NeverFires()) continue;
                Transition compiled = compile(t);
                // A transition to an unknown state is dropped, so a compiled target is a valid
                // index. The others keep their order, which is also their priority when stepping.
                if (compiled.to >= 0) state.transitions.push_back(std::move(compiled));
            }
            for (const auto& entry : s.behaviours) {
                std::unique_ptr<StateMachineBehaviour> behaviour;
                try {
                    behaviour = Reflection::Create<StateMachineBehaviour>(entry.type);
                } catch (const std::exception& e) {
                    Log::Error(fmt::format("State '{}': behaviour {} cannot be made: {}", s.name, entry.type, e.what()), this);
                }
                // A behaviour that cannot be made is logged and left out; the state itself still
                // plays.
                if (!behaviour) {
                    Log::Error(fmt::format("State '{}': no state machine behaviour class {}", s.name, entry.type), this);
                    continue;
                }
                // Fields given in the controller are written over the new object's own defaults.
                // The context gets a loader so that a field can refer to an asset by name.
                if (entry.fields && entry.fields->is_object() && !entry.fields->empty()) {
                    AssetReadContext context(owner->resourceName().empty() ? entry.type : owner->resourceName(),
                                             [](const std::string& name, std::type_index requested) {
                                                 return Resources::LoadAsset(name, requested);
                                             });
                    if (const ClassInfo* info = Reflection::TypeOf(InstancePtr(behaviour.get()))) {
                        AssetValues::ReadFields(*entry.fields, InstancePtr(behaviour.get()), *info, context);
                    }
                }
                state.behaviours.push_back(std::move(behaviour));
            }
            layer.states.push_back(std::move(state));
        }
        for (const auto& t : l.anyStateTransitions) {
            if (t.NeverFires()) continue;
            Transition compiled = compile(t);
            if (compiled.to >= 0) layer.any.push_back(std::move(compiled));
        }
        const int def = stateIndex(l.defaultState);
        // An unknown default falls back to the first state. A layer without states also gets 0
        // here, but the reset below marks it as having no current state.
        layer.defaultState = def >= 0 ? def : 0;
        layers_.push_back(std::move(layer));
    }
    ResetStateAndParameters();
}

void Animator::ResetStateAndParameters() {
    // Parameters are reset before the layers, because a state may take its cycle offset from a
    // parameter and the layer loop reads it.
    for (Param& p : params_) {
        p.f = p.defaultFloat;
        p.i = p.defaultInt;
        // A trigger starts unset whatever default the content gives it.
        p.b = p.type == AnimatorControllerParameterType::Trigger ? false : p.defaultBool;
    }
    for (Layer& layer : layers_) {
        layer.weight = layer.defaultWeight;
        layer.next = -1;
        layer.requested = -1;
        layer.fadeElapsed = layer.fadeDuration = 0.0;
        layer.current = layer.states.empty() ? -1 : layer.defaultState;
        layer.norm = 0.0;
        if (layer.current >= 0) {
            const State& s = layer.states[static_cast<std::size_t>(layer.current)];
            layer.norm = s.cycleParam >= 0 ? params_[static_cast<std::size_t>(s.cycleParam)].f : s.cycleOffset;
        }
        layer.currentFresh = true;
        // Resetting calls no behaviour itself, since it also runs while the animator is being
        // built or disabled. The enter notification waits for the next Update.
        layer.pendingEnter = true;
    }
}

void Animator::Rebind() { ResetStateAndParameters(); }

// --- parameters --------------------------------------------------------------------------------

int Animator::FindParam(int hash) const {
    auto it = paramByHash_.find(hash);
    return it == paramByHash_.end() ? -1 : it->second;
}

void Animator::WarnMissing(int hash, std::string_view name) const {
    // One warning per hash and animator, so a call repeated each frame does not flood the log. A
    // missing parameter and one of the wrong type share that single warning.
    if (!warnedParams_.insert(hash).second) return;
    const std::string text = name.empty() ? std::to_string(hash) : std::string(name);
    Log::Warning(fmt::format("Animator has no parameter '{}' of that type", text), this);
}

Animator::Param* Animator::Writable(int hash, std::string_view name, AnimatorControllerParameterType type) {
    const int index = FindParam(hash);
    // Writing requires the exact type, so setting an int parameter as a float changes nothing and
    // warns. Readable checks only that the parameter exists; the getters compare the type
    // themselves and return zero or false without a warning.
    if (index < 0 || params_[static_cast<std::size_t>(index)].type != type) {
        WarnMissing(hash, name);
        return nullptr;
    }
    return &params_[static_cast<std::size_t>(index)];
}

const Animator::Param* Animator::Readable(int hash, std::string_view name) const {
    const int index = FindParam(hash);
    if (index < 0) {
        WarnMissing(hash, name);
        return nullptr;
    }
    return &params_[static_cast<std::size_t>(index)];
}

void Animator::SetTrigger(int hash, std::string_view name) {
    if (Param* p = Writable(hash, name, AnimatorControllerParameterType::Trigger)) p->b = true;
}
void Animator::ResetTrigger(int hash, std::string_view name) {
    if (Param* p = Writable(hash, name, AnimatorControllerParameterType::Trigger)) p->b = false;
}
void Animator::SetBool(int hash, bool value, std::string_view name) {
    if (Param* p = Writable(hash, name, AnimatorControllerParameterType::Bool)) p->b = value;
}
bool Animator::GetBool(int hash, std::string_view name) const {
    const Param* p = Readable(hash, name);
    // Triggers can be read as bools too, and show whether they are still waiting to be used up.
    return p && (p->type == AnimatorControllerParameterType::Bool || p->type == AnimatorControllerParameterType::Trigger) && p->b;
}
void Animator::SetInteger(int hash, int value, std::string_view name) {
    if (Param* p = Writable(hash, name, AnimatorControllerParameterType::Int)) p->i = value;
}
int Animator::GetInteger(int hash, std::string_view name) const {
    const Param* p = Readable(hash, name);
    return p && p->type == AnimatorControllerParameterType::Int ? p->i : 0;
}
void Animator::SetFloat(int hash, float value, std::string_view name) {
    if (Param* p = Writable(hash, name, AnimatorControllerParameterType::Float)) p->f = value;
}
float Animator::GetFloat(int hash, std::string_view name) const {
    const Param* p = Readable(hash, name);
    return p && p->type == AnimatorControllerParameterType::Float ? p->f : 0.0f;
}

// --- layers and states -------------------------------------------------------------------------

int Animator::GetLayerIndex(std::string_view name) const {
    for (std::size_t i = 0; i < layers_.size(); ++i) {
        if (layers_[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

std::string Animator::GetLayerName(int layer) const {
    if (layer < 0 || layer >= layerCount()) return {};
    return layers_[static_cast<std::size_t>(layer)].name;
}

float Animator::GetLayerWeight(int layer) const {
    if (layer < 0 || layer >= layerCount()) return 0.0f;
    return layers_[static_cast<std::size_t>(layer)].weight;
}

void Animator::SetLayerWeight(int layer, float weight) {
    if (layer < 0 || layer >= layerCount()) return;
    // The weight is not clamped. It multiplies the layer's contribution directly, and a reset puts
    // back the controller's default.
    layers_[static_cast<std::size_t>(layer)].weight = weight;
}

double Animator::StateSpeed(const State& state) const {
    double s = state.speed;
    if (state.speedParam >= 0) s *= params_[static_cast<std::size_t>(state.speedParam)].f;
    return s;
}

AnimatorStateInfo Animator::InfoOf(const Layer& layer, int state, double norm) const {
    AnimatorStateInfo info;
    // Outside a transition the next state is -1, so asking for it gives a default info.
    if (state < 0) return info;
    const State& s = layer.states[static_cast<std::size_t>(state)];
    info.fullPathHash = s.fullHash;
    info.shortNameHash = s.shortHash;
    info.tagHash = s.tagHash;
    // The time keeps counting past 1 and is not wrapped: 2.25 in a looping state means a quarter
    // into the third cycle.
    info.normalizedTime = static_cast<float>(norm);
    info.length = static_cast<float>(s.length);
    // The state's own speed and the parameter's factor are reported apart; StateSpeed uses their
    // product.
    info.speed = s.speed;
    info.speedMultiplier = s.speedParam >= 0 ? params_[static_cast<std::size_t>(s.speedParam)].f : 1.0f;
    info.loop = s.loop;
    return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    if (layer < 0 || layer >= layerCount()) return {};
    const Layer& l = layers_[static_cast<std::size_t>(layer)];
    return InfoOf(l, l.current, l.norm);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
    if (layer < 0 || layer >= layerCount()) return {};
    const Layer& l = layers_[static_cast<std::size_t>(layer)];
    return InfoOf(l, l.next, l.nextNorm);
}

bool Animator::IsInTransition(int layer) const {
    if (layer < 0 || layer >= layerCount()) return false;
    return layers_[static_cast<std::size_t>(layer)].next >= 0;
}

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
    // The negative duration makes ApplyRequests switch at once instead of fading.
    CrossFade(state, -1.0f, layer, normalizedTime);
}

void Animator::CrossFade(std::string_view state, float normalizedTransitionDuration, int layer, float normalizedTimeOffset) {
    for (std::size_t li = 0; li < layers_.size(); ++li) {
        // A negative layer means that the layers are searched in order, and the first one with a
        // state of this name takes the request.
        if (layer >= 0 && static_cast<std::size_t>(layer) != li) continue;
        Layer& l = layers_[li];
        for (std::size_t si = 0; si < l.states.size(); ++si) {
            if (l.states[si].name != state) continue;
            // Only a request is stored; the switch happens at the start of the next Update. A
            // second request for the same layer before then replaces the first.
            l.requested = static_cast<int>(si);
            l.requestedKeepTime = !std::isfinite(normalizedTimeOffset);
            // A time that is not finite starts the state from zero.
            l.requestedTime = l.requestedKeepTime ? 0.0 : normalizedTimeOffset;
            l.requestedFade = normalizedTransitionDuration;
            return;
        }
        if (layer >= 0) break;
    }
    Log::Warning(fmt::format("Animator has no state '{}' to play", state), this);
}

// --- stepping ----------------------------------------------------------------------------------

void Animator::Update(float deltaTime) {
    if (layers_.empty() || Gone()) return;
    updating_ = true;
    for (std::size_t li = 0; li < layers_.size() && !Gone(); ++li) ApplyRequests(static_cast<int>(li));

    double remaining = static_cast<double>(deltaTime) * speed_;
    // A negative animator speed stops time instead of running it backwards. The speed also scales
    // fades, since the same remaining time advances them.
    if (remaining < 0.0) remaining = 0.0;
    int steps = 0;
    // The loop body runs at least once, so a zero delta still fires events lying at the start of a
    // new state and tests transitions.
    do {
        double step = remaining;
        if (steps < kMaxSteps) {
            // All layers advance by the smallest step that one of them needs, which keeps them in
            // time with each other. With a delta of 0.3 and an exit time 0.1 away, the first slice
            // is 0.1, and the remaining 0.2 plays in the state entered there.
            for (const Layer& layer : layers_) step = std::min(step, Boundary(layer));
        }
        for (std::size_t li = 0; li < layers_.size() && !Gone(); ++li) StepLayer(static_cast<int>(li), step);
        remaining -= step;
        ++steps;
    } while (remaining > kEpsilon && !Gone());

    for (std::size_t li = 0; li < layers_.size() && !Gone(); ++li) {
        const Layer& layer = layers_[li];
        const int layerIndex = static_cast<int>(li);
        // Update notifications come once per Update, after the slices, however many there were.
        // During a fade both states receive them.
        if (layer.current >= 0) Notify(layerIndex, layer.current, layer.norm, StateEvent::Update);
        if (!Gone() && layer.next >= 0) Notify(layerIndex, layer.next, layer.nextNorm, StateEvent::Update);
    }
    if (!Gone() && hasCurves_) ApplyCurves();
    updating_ = false;
    // The flag is cleared before the swap, and updating_ is already off, so the call goes through
    // instead of being put off again.
    if (controllerPending_ && !Gone()) {
        controllerPending_ = false;
        SetRuntimeAnimatorController(pendingController_);
    }
}

void Animator::ApplyRequests(int layerIndex) {
    Layer& l = layers_[static_cast<std::size_t>(layerIndex)];
    // The enter notification left over from a reset goes out before a request is looked at. A
    // state that is replaced right away therefore still gets its enter before its exit, and a
    // request made inside that enter is honoured in this same call.
    if (l.pendingEnter && l.current >= 0) {
        l.pendingEnter = false;
        Notify(layerIndex, l.current, l.norm, StateEvent::Enter);
        if (Gone()) return;
    }
    if (l.requested < 0) return;
    const int target = l.requested;
    // The request is cleared and its values are copied before callbacks run, so a new request made
    // by one of them is not lost and waits for the next update.
    l.requested = -1;
    const double fade = l.requestedFade;
    const double at = l.requestedTime;
    if (fade > 0.0 && l.current >= 0) {
        // The fade is a fraction of the current state's length; a fade already running is replaced.
        if (l.next >= 0) {
            const int old = l.next;
            // The incoming state is cleared before its exit notification, so a behaviour asking
            // about the animator sees no transition running.
            l.next = -1;
            Notify(layerIndex, old, l.nextNorm, StateEvent::Exit);
            if (Gone()) return;
        }
        l.next = target;
        l.nextNorm = at;
        l.nextFresh = true;
        l.fadeElapsed = 0.0;
        // A requested fade of 0.25 from a state two seconds long takes half a second. Transitions
        // in the controller give their duration in seconds instead.
        l.fadeDuration = fade * l.states[static_cast<std::size_t>(l.current)].length;
        Notify(layerIndex, target, at, StateEvent::Enter);
        return;
    }
    // An immediate switch also ends a running fade: the incoming state and then the current one
    // get their exit before the target is entered. Asking for the state already playing restarts
    // it in the same way.
    if (l.next >= 0) {
        const int old = l.next;
        l.next = -1;
        Notify(layerIndex, old, l.nextNorm, StateEvent::Exit);
        if (Gone()) return;
    }
    if (l.current >= 0) Notify(layerIndex, l.current, l.norm, StateEvent::Exit);
    if (Gone()) return;
    Enter(layerIndex, target, at);
}

double Animator::NextEventAfter(const State& state, double norm) const {
    // The normalised time of the first event after `norm`, or infinity.
    double best = std::numeric_limits<double>::infinity();
    if (!state.clip) return best;
    const auto& events = state.clip->SortedEvents();
    if (events.empty()) return best;
    const double base = state.loop ? std::floor(norm) : 0.0;
    // A looping state looks at the current cycle and then the next. With length 2 and an event at
    // 0.5 seconds, the event lies at 0.25 of each cycle; from 1.5 the current cycle's 1.25 has
    // passed, so the result is 2.25.
    for (int k = 0; k < (state.loop ? 2 : 1); ++k) {
        for (const auto& e : events) {
            const double n = base + k + e.time / state.length;
            if (n > norm + kEpsilon) {
                best = std::min(best, n);
                break;  // sorted: the first one after norm in this cycle
            }
        }
        if (best < std::numeric_limits<double>::infinity()) break;
    }
    return best;
}

double Animator::Boundary(const Layer& layer) const {
    double best = std::numeric_limits<double>::infinity();
    auto consider = [&](const State& state, double norm, double target) {
        const double speed = StateSpeed(state);
        if (state.timeParam >= 0 || speed <= 0.0 || !std::isfinite(target)) return;
        // Turns a distance in normalised time into seconds. From 0.25 to 0.5 in a state of length
        // 2 at speed 2 takes 0.5 * 2 / 2... that is, 0.25 * 2 / 2 = 0.25 seconds. States driven by
        // a time parameter, standing still or running backwards set no boundary, since time does
        // not carry them to the target.
        best = std::min(best, (target - norm) * state.length / speed);
    };
    if (layer.current < 0) return best;
    const State& cur = layer.states[static_cast<std::size_t>(layer.current)];
    consider(cur, layer.norm, NextEventAfter(cur, layer.norm));
    if (layer.next >= 0) {
        const State& nxt = layer.states[static_cast<std::size_t>(layer.next)];
        consider(nxt, layer.nextNorm, NextEventAfter(nxt, layer.nextNorm));
        // During a fade the step also ends where the fade does. Exit times are left out, because
        // StepLayer tests no transitions until the fade is over.
        best = std::min(best, std::max(layer.fadeDuration - layer.fadeElapsed, 0.0));
        return best;
    }
    auto exitBoundary = [&](const Transition& t) {
        if (!t.hasExitTime) return;
        double target = t.exitTime;
        // In a looping state an exit time below 1 comes round in each cycle: with 0.75 and a
        // position of 2.8, the one at 2.75 has passed and the next is 3.75. From 1 upwards it
        // counts from the start, so 2.5 is reached once, after two and a half cycles.
        if (cur.loop && t.exitTime < 1.0) {
            target = std::floor(layer.norm) + t.exitTime;
            if (target <= layer.norm + kEpsilon) target += 1.0;
        } else if (target <= layer.norm + kEpsilon) {
            return;
        }
        consider(cur, layer.norm, target);
    };
    for (const auto& t : cur.transitions) exitBoundary(t);
    return best;
}

void Animator::StepLayer(int layerIndex, double dt) {
    Layer& l = layers_[static_cast<std::size_t>(layerIndex)];
    if (l.current < 0) return;
    auto advance = [&](int stateIndex, double& norm) {
        const State& s = l.states[static_cast<std::size_t>(stateIndex)];
        if (s.timeParam >= 0) {
            // The parameter sets the position directly, so neither the delta nor the speed matters
            // for such a state.
            norm = params_[static_cast<std::size_t>(s.timeParam)].f;
        } else {
            norm += dt * StateSpeed(s) / s.length;
        }
    };
    // Indices and old positions are kept in locals, because event receivers may reset the layer;
    // the comparisons below detect that and stop the step.
    const int current = l.current;
    const double from = l.norm;
    advance(current, l.norm);
    const int next = l.next;
    const double nextFrom = l.nextNorm;
    if (next >= 0) {
        advance(next, l.nextNorm);
        l.fadeElapsed += dt;
    }
    // On the first step after entering, an event exactly at the starting position still counts.
    // Later steps leave their starting point out, as the step before has already covered it.
    const bool currentFresh = std::exchange(l.currentFresh, false);
    FireEvents(l.states[static_cast<std::size_t>(current)], from, l.norm, currentFresh);
    if (Gone() || l.current != current) return;
    if (next >= 0 && l.next == next) {
        const bool nextFresh = std::exchange(l.nextFresh, false);
        FireEvents(l.states[static_cast<std::size_t>(next)], nextFrom, l.nextNorm, nextFresh);
        if (Gone()) return;
        if (l.next == next && l.fadeElapsed >= l.fadeDuration - kEpsilon) {
            const double oldNorm = l.norm;
            // The incoming state takes over before the exit notification, so behaviours already
            // see it as current. It gets no enter here, having had one when the fade began.
            l.current = next;
            l.norm = l.nextNorm;
            l.next = -1;
            Notify(layerIndex, current, oldNorm, StateEvent::Exit);
        }
        return;
    }
    if (l.next >= 0) return;
    const State& state = l.states[static_cast<std::size_t>(current)];
    auto tryTake = [&](const Transition& t, bool fromAny) {
        // Without this, a transition from any state would restart its own target on each step for
        // as long as its conditions hold.
        if (fromAny && t.to == l.current) return false;
        if (!ConditionsHold(t)) return false;
        if (t.hasExitTime && !ExitReached(state, t, from, l.norm)) return false;
        TakeTransition(layerIndex, t);
        return true;
    };
    // Transitions from any state come before the state's own. Within a list the first one that
    // fits is taken, and at most one per step.
    for (const auto& t : l.any) {
        if (tryTake(t, true)) return;
    }
    for (const auto& t : state.transitions) {
        if (tryTake(t, false)) return;
    }
}

void Animator::FireEvents(const State& state, double from, double to, bool inclusive) {
    // A state running backwards fires no events.
    if (!state.clip || to < from) return;
    const auto& events = state.clip->SortedEvents();
    if (events.empty()) return;
    const std::string& clipName = state.clip->name();
    auto due = [&](double n) { return (inclusive ? n >= from - kEpsilon : n > from + kEpsilon) && n <= to + kEpsilon; };
    if (!state.loop) {
        for (const auto& e : events) {
            if (due(e.time / state.length)) {
                DeliverClipEvent(e, clipName);
                if (Gone()) return;
            }
        }
        return;
    }
    // Walks the cycles the step touched, so a long step fires an event once for each pass. From
    // 0.9 to 2.1, an event at the start of the clip falls on 1.0 and 2.0 and fires twice; one at
    // the middle fires once, at 1.5.
    const long long first = static_cast<long long>(std::floor(from + (inclusive ? -kEpsilon : kEpsilon)));
    const long long last = static_cast<long long>(std::floor(to + kEpsilon));
    for (long long k = first; k <= last; ++k) {
        for (const auto& e : events) {
            if (due(static_cast<double>(k) + e.time / state.length)) {
                DeliverClipEvent(e, clipName);
                if (Gone()) return;
            }
        }
    }
}

bool Animator::ConditionsHold(const Transition& transition) const {
    for (const Condition& c : transition.conditions) {
        // A condition on an unknown parameter never holds. TakeTransition relies on this when it
        // uses the index without checking it.
        if (c.param < 0) return false;
        const Param& p = params_[static_cast<std::size_t>(c.param)];
        const bool isInt = p.type == AnimatorControllerParameterType::Int;
        const double value = isInt ? static_cast<double>(p.i) : static_cast<double>(p.f);
        switch (c.mode) {
            case AnimatorConditionMode::If:
                if (!p.b) return false;
                break;
            case AnimatorConditionMode::IfNot:
                if (p.b) return false;
                break;
            case AnimatorConditionMode::Greater:
                if (!(value > c.threshold)) return false;
                break;
            case AnimatorConditionMode::Less:
                if (!(value < c.threshold)) return false;
                break;
            case AnimatorConditionMode::Equals:
                // Equality is tested on int parameters only, and the threshold loses its fraction:
                // 2.9 compares as 2.
                if (!isInt || p.i != static_cast<int>(c.threshold)) return false;
                break;
            case AnimatorConditionMode::NotEqual:
                if (!isInt || p.i == static_cast<int>(c.threshold)) return false;
                break;
        }
    }
    return true;
}

bool Animator::ExitReached(const State& state, const Transition& t, double from, double to) const {
    if (state.loop && t.exitTime < 1.0) {
        // Once per cycle: the step crossed k + exitTime for some k.
        const double crossing = std::floor(to - t.exitTime + kEpsilon) + t.exitTime;
        return crossing > from + kEpsilon && crossing <= to + kEpsilon;
    }
    // Here the exit stays reached once passed, so a condition that becomes true later still lets
    // the transition go. In the looping case above it has to hold in the step that crosses the
    // point.
    return to >= t.exitTime - kEpsilon;
}

void Animator::TakeTransition(int layerIndex, const Transition& transition) {
    // The triggers the transition tested are used up.
    for (const Condition& c : transition.conditions) {
        Param& p = params_[static_cast<std::size_t>(c.param)];
        if (p.type == AnimatorControllerParameterType::Trigger) p.b = false;
    }
    Layer& l = layers_[static_cast<std::size_t>(layerIndex)];
    const int target = transition.to;
    if (transition.duration > 0.0) {
        // The fade only starts here: the current state goes on playing beside the target until
        // StepLayer finds the duration used up.
        l.next = target;
        l.nextNorm = transition.offset;
        l.nextFresh = true;
        l.fadeElapsed = 0.0;
        l.fadeDuration = transition.duration;
        Notify(layerIndex, target, l.nextNorm, StateEvent::Enter);
        return;
    }
    const int old = l.current;
    Notify(layerIndex, old, l.norm, StateEvent::Exit);
    if (Gone()) return;
    Enter(layerIndex, target, transition.offset);
}

void Animator::Enter(int layerIndex, int state, double norm) {
    Layer& l = layers_[static_cast<std::size_t>(layerIndex)];
    const State& s = l.states[static_cast<std::size_t>(state)];
    // A start time of exactly zero counts as none given, so the state's cycle offset applies, read
    // from its parameter if it has one.
    if (norm == 0.0) norm = s.cycleParam >= 0 ? params_[static_cast<std::size_t>(s.cycleParam)].f : s.cycleOffset;
    l.current = state;
    // The position and flags are set before the notification, so a behaviour that queries the
    // animator in its enter callback sees the new state.
    l.norm = norm;
    l.currentFresh = true;
    l.pendingEnter = false;
    Notify(layerIndex, state, norm, StateEvent::Enter);
}

void Animator::Notify(int layerIndex, int state, double norm, StateEvent event) {
    if (state < 0) return;
    Layer& l = layers_[static_cast<std::size_t>(layerIndex)];
    // The info is taken once before the callbacks, so the behaviours of a state all receive the
    // same values even if one of them changes a parameter.
    const AnimatorStateInfo info = InfoOf(l, state, norm);
    // By index: a behaviour may swap nothing structural here (controller swaps wait for the end
    // of the update), but it may destroy the animator.
    auto& behaviours = l.states[static_cast<std::size_t>(state)].behaviours;
    for (std::size_t i = 0; i < behaviours.size(); ++i) {
        StateMachineBehaviour* b = behaviours[i].get();
        switch (event) {
            case StateEvent::Enter:
                Engine::Detail::Guarded(this, "OnStateEnter", [&] { b->OnStateEnter(*this, info, layerIndex); });
                break;
            case StateEvent::Exit:
                Engine::Detail::Guarded(this, "OnStateExit", [&] { b->OnStateExit(*this, info, layerIndex); });
                break;
            case StateEvent::Update:
                Engine::Detail::Guarded(this, "OnStateUpdate", [&] { b->OnStateUpdate(*this, info, layerIndex); });
                if (Gone()) return;
                Engine::Detail::Guarded(this, "OnStateMove", [&] { b->OnStateMove(*this, info, layerIndex); });
                if (Gone()) return;
                Engine::Detail::Guarded(this, "OnStateIK", [&] { b->OnStateIK(*this, info, layerIndex); });
                break;
        }
        if (Gone()) return;
    }
}

void Animator::DeliverClipEvent(const AnimationEvent& event, std::string_view clipName) {
    SceneObject* object = sceneObject();
    if (!object) return;
    if (ClipEvents::Dispatch(*object, event)) return;
    auto key = std::make_pair(std::string(clipName), event.functionName);
    // One warning per pair of clip and function, shared by all animators, so a crowd playing the
    // same clip logs it once. An engine reset clears the record.
    if (System().warnedEvents.insert(key).second) {
        Log::Warning(fmt::format("Clip event '{}' of clip '{}' has no receiver on {}", event.functionName, clipName,
                                 object->name()),
                     this);
    }
}

void Animator::RaiseClipEvent(std::string_view functionName, const ClipEventArgument& argument) {
    AnimationEvent event;
    event.functionName = std::string(functionName);
    // The argument holds one kind of value, so one of these tests matches at most and the other
    // parameters keep their defaults.
    if (const auto* f = std::get_if<float>(&argument)) event.floatParameter = *f;
    if (const auto* i = std::get_if<int>(&argument)) event.intParameter = *i;
    if (const auto* s = std::get_if<std::string>(&argument)) event.stringParameter = *s;
    if (const auto* o = std::get_if<Object*>(&argument)) event.objectReferenceParameter = Ref<Asset>(dynamic_cast<Asset*>(*o));
    SceneObject* object = sceneObject();
    if (!object) return;
    if (const auto* o = std::get_if<Object*>(&argument); o && *o && !dynamic_cast<Asset*>(*o)) {
        // Objects that are not assets cannot sit in a clip; pass them straight to the receivers.
        Log::Warning(fmt::format("Clip event '{}': only data assets can be event arguments", functionName), this);
    }
    // The text in brackets stands in for a clip name in the warning about a missing receiver.
    DeliverClipEvent(event, "(raised)");
}

void Animator::RaiseStateEvent(int layer, std::string_view state, StateEvent event) {
    if (layer < 0 || layer >= layerCount()) return;
    const Layer& l = layers_[static_cast<std::size_t>(layer)];
    for (std::size_t i = 0; i < l.states.size(); ++i) {
        if (l.states[i].name != state) continue;
        const int index = static_cast<int>(i);
        // Raising an event changes neither state nor time. A state that is playing or fading in
        // reports its real position, and others report zero.
        const double norm = index == l.current ? l.norm : (index == l.next ? l.nextNorm : 0.0);
        Notify(layer, index, norm, event);
        return;
    }
}

// --- curves ------------------------------------------------------------------------------------

void Animator::ApplyCurves() {
    struct Slot {
        Transform* transform;
        CurveProperty property;
        float value;
    };
    // Scratch lists kept from call to call (animators update one at a time on the main thread,
    // and writing the values runs no callback).
    static std::vector<Slot> result;
    static std::vector<Slot> layerValues;
    // Values are gathered in two stages. Each layer first mixes its current and incoming states
    // into layerValues; these are then blended by layer weight into result, in layer order.
    // Transforms are written at the very end, so whatever is read as a starting value is the pose
    // from before this pass.
    result.clear();
    layerValues.clear();
    SceneObject* object = sceneObject();
    if (!object) return;
    Transform* root = object->transform();
    auto find = [](std::vector<Slot>& slots, Transform* t, CurveProperty p) -> Slot* {
        for (Slot& s : slots) {
            if (s.transform == t && s.property == p) return &s;
        }
        return nullptr;
    };
    auto clipTime = [](const State& s, double norm) {
        // A looping state samples within its cycle, so 2.25 becomes 0.25. Others are held at their
        // end once they have passed it.
        const double n = s.loop ? Frac(norm) : std::clamp(norm, 0.0, 1.0);
        return static_cast<float>(n * s.length);
    };
    for (const Layer& layer : layers_) {
        if (layer.current < 0) continue;
        layerValues.clear();
        const State& cur = layer.states[static_cast<std::size_t>(layer.current)];
        const double fade = layer.next >= 0 && layer.fadeDuration > 0.0 ? std::clamp(layer.fadeElapsed / layer.fadeDuration, 0.0, 1.0) : 0.0;
        auto sample = [&](const State& s, double norm, bool second) {
            if (!s.clip) return;
            const float t = clipTime(s, norm);
            for (const auto& binding : s.clip->curves) {
                const CurveProperty kind = binding.Kind();
                if (kind == CurveProperty::None || kind == CurveProperty::BlendShape) continue;
                Transform* target = binding.path.empty() ? root : root->Find(binding.path);
                if (!target) continue;
                const float v = binding.curve.Evaluate(t);
                Slot* slot = find(layerValues, target, kind);
                if (!second) {
                    if (slot) slot->value = v; else layerValues.push_back({target, kind, v});
                } else {
                    if (!slot) {
                        // A property that only the incoming state animates has no value from the
                        // current one, so it fades in from what the transform holds now.
                        layerValues.push_back({target, kind, ReadCurveProperty(*target, kind)});
                        slot = &layerValues.back();
                    }
                    // With 10 from the current state, 30 from the incoming one and a quarter of
                    // the fade done, the value is 10 + 20 * 0.25 = 15.
                    slot->value = static_cast<float>(slot->value + (v - slot->value) * fade);
                }
            }
        };
        sample(cur, layer.norm, false);
        if (layer.next >= 0) sample(layer.states[static_cast<std::size_t>(layer.next)], layer.nextNorm, true);
        for (const Slot& v : layerValues) {
            Slot* slot = find(result, v.transform, v.property);
            if (!slot) {
                // The first layer to touch a property starts from the transform's present value,
                // so a partial weight mixes with the existing pose.
                result.push_back({v.transform, v.property, ReadCurveProperty(*v.transform, v.property)});
                slot = &result.back();
            }
            if (layer.blending == AnimatorLayerBlendingMode::Additive) {
                // Additive layers add their motion away from the clip's first key.
                float rest = 0.0f;
                for (const auto& binding : cur.clip ? cur.clip->curves : std::vector<AnimationCurveBinding>{}) {
                    if (binding.Kind() == v.property && binding.curve.length() > 0) rest = binding.curve[0].value;
                }
                slot->value += (v.value - rest) * layer.weight;
            } else {
                // Moves the result towards this layer by its weight: from 15 towards 25 at weight
                // 0.5 gives 20. At weight 1 it replaces what the layers before it produced.
                slot->value += (v.value - slot->value) * layer.weight;
            }
        }
    }
    for (const Slot& s : result) WriteCurveProperty(*s.transform, s.property, s.value);
}

}  // namespace Engine::Animation

ENGINE_REFLECT(Engine::Animation::Animator) {
    ENGINE_PROPERTY(speed, SetSpeed);
    // The property goes through the base class setter, so a change made by reflection takes the
    // same path as one made in code.
    reflect.Property("enabled", &Engine::Behaviour::enabled, &Engine::Behaviour::SetEnabled);
}
