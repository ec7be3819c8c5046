/*
 * Keeps the playback speed of a room's objects in step with the room's speed parameter. While
 * enabled, the listener is subscribed to that parameter; a changed value or a forced update
 * becomes its multiplier, which it applies to four target lists before raising its events. Each
 * target gets the multiplier times the speed it had when first seen, so repeated changes do not
 * compound. Tweens are reached through TweenSpeedup, which re-times the live tweens of one id and
 * answers speed lookups for new ones.
 */
#include "platform/core/SceneObject.h"
#include "platform/runtime/Reflection.h"
#include "platform/tween/Tweens.h"
#include "presentation/rooms/AbstractRoom.h"
#include "presentation/speedup/RoomSpeedUpListener.h"
#include "presentation/speedup/TweenSpeedup.h"

ENGINE_REFLECT(TweenSpeedup) { reflect.Base<Engine::Behaviour>(); }
ENGINE_REFLECT(RoomSpeedUpListener) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_METHOD(ForceSpeed);
    ENGINE_METHOD(UpdateSpeedTargets);
}

// TweenSpeedup

Engine::Tween::TweenId TweenSpeedup::GovernedId() const {
    // The custom id wins even when it is empty; tweenID is not consulted as a fallback.
    if (useCustomTweenID) return customTweenID;
    if (tweenID) return Engine::Tween::TweenId(tweenID);
    return {};
}

void TweenSpeedup::SetTimeScale(float value) {
    // An equal value is not pushed again, so a tween that has drifted from the stored scale needs
    // a direct UpdateTweensTimeScale call.
    if (value == _timeScale) return;
    _timeScale = value;
    UpdateTweensTimeScale();
}

void TweenSpeedup::UpdateTweensTimeScale() {
    const Engine::Tween::TweenId id = GovernedId();
    // Without an id there is nothing to re-time, yet the stored scale still counts for
    // GetTweenSpeed.
    if (id.empty()) return;
    for (Engine::Tween::Tween& tween : Engine::Tween::Tweens::TweensById(id)) tween.SetTimeScale(_timeScale);
}

float TweenSpeedup::GetTweenSpeed(const Engine::Object* obj) {
    // A null obj fails both casts and so ends at the neutral 1.
    const Engine::SceneObject* object = dynamic_cast<const Engine::SceneObject*>(obj);
    if (!object) {
        if (const auto* component = dynamic_cast<const Engine::Component*>(obj)) object = component->sceneObject();
    }
    if (!object) return 1.0f;
    const TweenSpeedup* speedup = object->GetComponent<TweenSpeedup>();
    return speedup ? speedup->timeScale() : 1.0f;
}

// RoomSpeedUpListener

// A copy governs the same targets but starts with its own, empty record of first sights.
RoomSpeedUpListener::RoomSpeedUpListener(const RoomSpeedUpListener& other)
    : AbstractRoomObject<>(other),
      targetAnimators(other.targetAnimators),
      targetQuickAnims(other.targetQuickAnims),
      targetParticles(other.targetParticles),
      targetTweenSpeedups(other.targetTweenSpeedups),
      affectParticlesEmission(other.affectParticlesEmission),
      onSpeedChanged(other.onSpeedChanged),
      _speedMult(other._speedMult) {}

// The handler is registered with a bare `this`, so it has to be removed before the object goes.
RoomSpeedUpListener::~RoomSpeedUpListener() { Unsubscribe(); }

const std::vector<std::string>& RoomSpeedUpListener::BindingFilters() const {
    static const std::vector<std::string> filters{"default"};
    return filters;
}

void RoomSpeedUpListener::OnEnable() {
    AbstractRoom* room = Room();
    if (!room) return;
    // A second enable without a disable would otherwise register the handler twice.
    Unsubscribe();
    subscribed = room->AnimSpeedParameter();
    subscribed->Changed().Add<&RoomSpeedUpListener::OnAnimSpeedChanged>(this);
    // Forced, because the targets may still run at their own speeds even when the parameter equals
    // _speedMult.
    UpdateSpeed(true);
}

void RoomSpeedUpListener::OnDisable() { Unsubscribe(); }

void RoomSpeedUpListener::Unsubscribe() {
    // Removal goes through the held parameter, not through Room(), so it reaches the one that was
    // subscribed to. The reset makes a second call harmless.
    if (subscribed) subscribed->Changed().Remove<&RoomSpeedUpListener::OnAnimSpeedChanged>(this);
    subscribed.reset();
}

void RoomSpeedUpListener::UpdateSpeed(bool force) {
    if (AbstractRoom* room = Room()) UpdateSpeed(*room->AnimSpeedParameter(), force);
}

void RoomSpeedUpListener::UpdateSpeed(Vesk::IParameter& param, bool force) {
    UpdateSpeed(param.Value().AsFloat(), force);
}

void RoomSpeedUpListener::UpdateSpeed(float newSpeedMult, bool force) {
    if (newSpeedMult != _speedMult || force) SetSpeedMult(newSpeedMult);
}

void RoomSpeedUpListener::SetSpeedMult(float m) {
    _speedMult = m;
    // Targets change before the events fire, so handlers already find the new speeds in place.
    UpdateSpeedTargets();
    OnDataChangedEvent.Invoke(this, 0xFFFF, Engine::Any(m));
    onSpeedChanged.Invoke(m);
}

float RoomSpeedUpListener::GetOrCacheDefaultSpeed(Engine::InstanceId id, SpeedKind kind, float current) {
    // try_emplace ignores `current` once the key exists. With a first-seen speed of 2, multiplier
    // 3 writes 6 and a later 1.5 writes 3, not 9. The kind belongs to the key because one particle
    // system has two separate defaults.
    auto [entry, added] = defaultSpeedDict.try_emplace(SpeedKey{id, kind}, current);
    return entry->second;
}

void RoomSpeedUpListener::UpdateSpeedTargets() {
    const float m = _speedMult;
    for (const auto& ref : targetAnimators) {
        if (auto* animator = ref.Get()) {
            animator->SetSpeed(m * GetOrCacheDefaultSpeed(ref.id(), SpeedKind::Animator, animator->speed()));
        }
    }
    for (const auto& ref : targetQuickAnims) {
        if (auto* quick = ref.Get()) quick->SetSpeed(m * GetOrCacheDefaultSpeed(ref.id(), SpeedKind::QuickAnim, quick->speedScale));
    }
    for (const auto& ref : targetParticles) {
        if (auto* particles = ref.Get()) {
            particles->simulationSpeed = m * GetOrCacheDefaultSpeed(ref.id(), SpeedKind::Simulation, particles->simulationSpeed);
            // Clearing this flag later leaves the emission rate at the last value written.
            if (affectParticlesEmission) {
                particles->rateOverTimeMultiplier =
                    m * GetOrCacheDefaultSpeed(ref.id(), SpeedKind::Emission, particles->rateOverTimeMultiplier);
            }
        }
    }
    for (const auto& ref : targetTweenSpeedups) {
        if (auto* speedup = ref.Get()) {
            speedup->SetTimeScale(m * GetOrCacheDefaultSpeed(ref.id(), SpeedKind::TweenScale, speedup->timeScale()));
        }
    }
}

void RoomSpeedUpListener::CollectTargets() {
    auto collect = [this](auto& list, auto found) {
        // Only the lists are replaced: recorded default speeds stay, so a target found again keeps
        // its first one. No speed is applied until the next update.
        list.clear();
        for (auto* item : found) list.emplace_back(item);
    };
    collect(targetAnimators, GetComponentsInChildren<Engine::Animation::Animator>(true));
    collect(targetQuickAnims, GetComponentsInChildren<Tolvane::QuickAnimBase>(true));
    collect(targetParticles, GetComponentsInChildren<Engine::Render::ParticleSystem>(true));
    collect(targetTweenSpeedups, GetComponentsInChildren<TweenSpeedup>(true));
}
