/*
 * Runs two independent scenes, a spa and a yoga mat. In the spa, the stage counts down, picks
 * another massage kind and passes it to the masseuses and the client; a masseuse handles it in two
 * passes of the same method, first walking, then, once the arrival callback has noted her place,
 * posing. On the mat, a timed wait and the animator drive each other: the wait sets a pose number,
 * and each state exit starts a new wait. Both scale their timing by a time scale of their own.
 */
#include "stages/woman/SpaYogaStage.h"

#include "economy/world/World.h"
#include "platform/core/SceneEvent.h"
#include "platform/math/Random.h"
#include "platform/runtime/Reflection.h"
#include "platform/time/Time.h"
#include "platform/tween/Tweens.h"
#include "presentation/avatar/PlayerHair.h"
#include "stages/common/PickOther.h"
#include "stages/common/StageTime.h"
#include "stages/common/StageWalk.h"

using Engine::Ref;
using Engine::Vector3;
using Engine::Animation::Animator;

ENGINE_REFLECT(SpaWomanStage) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_PROPERTY(TimeScale, SetTimeScale);
    ENGINE_METHOD(BeginByState);
}
ENGINE_REFLECT(SpaMasseuse) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_METHOD(BeginByState);
}
ENGINE_REFLECT(SpaWoman) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_METHOD(Like);
}
ENGINE_REFLECT(YogaWoman) {
    reflect.Base<Engine::Behaviour>();
    reflect.Property("timeScale", &YogaWoman::TimeScale, &YogaWoman::SetTimeScale);
    Engine::SceneMethod<&YogaWoman::OnAnimatorStateExit>(reflect, "OnAnimatorStateExit");
}

// SpaMasseuse

void SpaMasseuse::SetTargetMassageType(SpaWomanMassageType type) {
    _targetMassageType = type;
    // Forgetting the place forces the walking pass, even when the new kind uses the spot she is
    // already on.
    _locatorStandingOn = nullptr;
    BeginByState();
}

void SpaMasseuse::SetOnlyAnimatorBool(const std::string& name) {
    Animator* a = animator.Get();
    if (!a) return;
    // At most one pose stays on: every listed bool is written, so the previous one is switched off
    // in the same call. "walk" is set apart because it is a movement and need not be in the list.
    for (const MassageData& entry : massages) a->SetBool(entry.animatorStr, entry.animatorStr == name);
    a->SetBool("walk", name == "walk");
}

void SpaMasseuse::OnEnable() { BeginByState(); }

// Works out the next step from the target and the place last reached, so it can be called at any
// time. If she is re-enabled before arriving, the place is still unset and the walk is started
// again.
void SpaMasseuse::BeginByState() {
    const MassageData* entry = nullptr;
    if (_targetMassageType) {
        for (const MassageData& candidate : massages) {
            if (candidate.type == *_targetMassageType) {
                entry = &candidate;
                break;
            }
        }
    }
    for (const MassageData& other : massages) {
        // The chosen kind's own tool is skipped here and shown only in the posing pass at the end.
        // With no matching entry, every tool is hidden.
        if (&other != entry && other.handheld) other.handheld->SetActive(false);
    }
    if (!entry || !entry->loc) return;
    SimplePathMover* m = mover.Get();
    if (entry->loc != _locatorStandingOn) {
        SetOnlyAnimatorBool("walk");
        if (!m) return;
        m->Stop();
        // The callback may run after she is gone, so it holds a reference and checks it. It also
        // keeps the place this walk was for, so arrival records that one even if the target has
        // changed since.
        Ref<SpaMasseuse> self(this);
        Ref<Engine::Transform> place = entry->loc;
        StageWalk::StraightTo(m, place->position(), StageWalk::Walk().Owner(this).Done([self, place] {
            SpaMasseuse* masseuse = self.Get();
            if (!masseuse) return;
            masseuse->_locatorStandingOn = place;
            masseuse->BeginByState();
        }));
        return;
    }
    if (m) {
        m->Stop();
        // Rotating the forward vector gives the direction the locator faces, which she takes over.
        m->SetTargetForward(entry->loc->rotation() * Vector3::forward());
    }
    SetOnlyAnimatorBool(entry->animatorStr);
    if (entry->handheld) entry->handheld->SetActive(true);
}

// SpaWoman

void SpaWoman::SetLegUp(bool up) {
    Animator* a = animator.Get();
    if (!a) return;
    // The animator serves as the tween's id, so a later call finds and ends the running one before
    // starting its own.
    const Engine::Tween::TweenId id(a);
    Engine::Tween::Tweens::Kill(id);
    // The leg pose sits on layer 1, which exists only when there are at least two layers.
    if (a->layerCount() < 2) return;
    Ref<Animator> ref(a);
    // Starts from the weight at that moment, so a reversal does not jump: stopped at 0.6, the leg
    // goes from 0.6 to 0, still over the full duration.
    Engine::Tween::Tweens::To<float>([ref] { return ref ? ref->GetLayerWeight(1) : 0.0f; },
                                     [ref](const float& w) {
                                         if (ref) ref->SetLayerWeight(1, w);
                                     },
                                     up ? 1.0f : 0.0f, kLegSeconds)
        .SetId(id)
        .SetTarget(a);
}

void SpaWoman::Like() {
    if (Animator* a = animator.Get()) a->SetTrigger("like");
}

// SpaWomanStage

const std::vector<Ref<SpaMasseuse>>& SpaWomanStage::masseuses() {
    if (!_masseusesFound) {
        for (SpaMasseuse* masseuse : sceneObject()->GetComponentsInChildren<SpaMasseuse>(true)) _masseuses.emplace_back(masseuse);
        _masseusesFound = true;
    }
    return _masseuses;
}

// Without this first draw the time left would be 0 and the first Update would change the kind at
// once.
void SpaWomanStage::Awake() { CurrentMassageTimeLeft = massageActionTimeRange.Rnd(); }

void SpaWomanStage::OnEnable() { BeginByState(); }

void SpaWomanStage::BeginByState() {
    for (const Ref<SpaMasseuse>& masseuse : masseuses()) {
        if (!masseuse) continue;
        // A masseuse who already has the kind is left alone, since setting it again would restart
        // her walk. One who has never been given a kind holds no value, which differs from every
        // kind, so the first call reaches her.
        if (masseuse->TargetMassageType() != CurrentMassageType) masseuse->SetTargetMassageType(CurrentMassageType);
    }
    if (SpaWoman* client = woman.Get()) client->SetLegUp(CurrentMassageType == SpaWomanMassageType::Legs);
}

void SpaWomanStage::Update() {
    const float step = static_cast<float>(Engine::Time::deltaTime()) * timeScale;
    if (CurrentMassageTimeLeft <= 0.0f) {
        static const std::vector<SpaWomanMassageType> kinds{SpaWomanMassageType::Normal, SpaWomanMassageType::Legs,
                                                            SpaWomanMassageType::Oil};
        // If no other kind can be picked, the current one stays.
        CurrentMassageType = PickOther(kinds, CurrentMassageType).value_or(CurrentMassageType);
        CurrentMassageTimeLeft = massageActionTimeRange.Rnd();
        BeginByState();
    } else {
        CurrentMassageTimeLeft -= step;
    }
    // The chance is scaled by the frame's step, so the rate does not depend on the frame rate: a
    // step of 0.02 s gives 0.001 per frame, and 50 such frames add up to about 0.05.
    if (Engine::Random::Range(0.0f, 1.0f) <= 0.05f * step) {
        if (SpaWoman* client = woman.Get(); client && client->animator) client->animator->SetTrigger("like");
    }
}

// YogaWoman

PlayerHair* YogaWoman::hair() {
    // The flag also remembers that nothing was found, so a woman without hair is not searched at
    // every pose change.
    if (!_hairLooked) {
        _hair = Ref<PlayerHair>(sceneObject()->GetComponentInChildren<PlayerHair>(true));
        _hairLooked = true;
    }
    return _hair.Get();
}

void YogaWoman::OnEnable() { StartPoseWait(); }

void YogaWoman::StartPoseWait() {
    StopCoroutine(poseWait);
    poseWait = StartCoroutine(PoseWait(this));
}

// Pose number 0 goes in first and stays for the whole hold; only then is a pose drawn.
Engine::Routine YogaWoman::PoseWait(YogaWoman* self) {
    if (Animator* a = self->animator.Get()) a->SetInteger("yogaPose", 0);
    auto hold = StageTime::Scaled(self->poseChangeTime.Rnd(), self);
    co_await hold;
    if (Animator* a = self->animator.Get()) a->SetInteger("yogaPose", Engine::Random::Range(1, 5));
    // The wait is over, so the handle is emptied and StartPoseWait does not try to stop a finished
    // routine.
    self->poseWait = {};
}

void YogaWoman::OnAnimatorStateExit(Animator*, Engine::Animation::AnimatorStateInfo info, int) {
    if (EmojiSpawner* e = emoji.Get()) e->Spawn(true);
    if (!info.IsName("idle")) {
        PlayerHair* h = hair();
        Engine::Transform* hairTransform = h ? h->transform() : nullptr;
        // Read before the detach, which would lose it. The hair is put back under this same parent
        // whether or not she was flipped.
        Engine::Transform* hairParent = hairTransform ? hairTransform->parent() : nullptr;
        if (hairTransform) hairTransform->SetParent(nullptr, true);
        if (Engine::Random::Range(0.0f, 1.0f) <= 0.5f) {
            const Vector3 scale = transform()->localScale();
            // Negating x turns her from whichever side she is on: 1 becomes -1, and the next flip
            // makes it 1 again.
            transform()->SetLocalScale({-scale.x, scale.y, scale.z});
        }
        if (hairTransform) hairTransform->SetParent(hairParent, true);
    }
    StartPoseWait();
}
