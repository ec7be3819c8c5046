/*
 * Runs the fan visits as one looping routine, Cycle, which keeps no step variable: each pass picks
 * its wait from CurrentFan, SignTimeLeft and HappyTimeLeft. NewFan, Arrived, EndSigning and
 * FanLeaves each change those fields, and that decides the next pass. The walks run outside the
 * routine and report back through callbacks, which first check that stage and fan still exist. One
 * set of sign props is shared by all, so AttachSignObjects moves it from fan to star, back to the
 * fan and finally to the stage.
 */
#include "stages/woman/RedCarpetStage.h"

#include <array>

#include "platform/math/Quaternion.h"
#include "platform/math/Random.h"
#include "platform/pool/Pool.h"
#include "platform/runtime/Reflection.h"
#include "stages/common/ParticleSteps.h"
#include "stages/common/StageSpawn.h"
#include "stages/common/StageTime.h"
#include "stages/common/StageWalk.h"

using Engine::Ref;
using Engine::Vector3;

ENGINE_REFLECT(RedCarpetStage) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_PROPERTY(TimeScale, SetTimeScale);
    ENGINE_METHOD(ShootFireworks);
    ENGINE_METHOD(AttachSignObjects);
}
ENGINE_REFLECT(RedCarpetMain) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_METHOD(ToggleSign);
}
ENGINE_REFLECT(RedCarpetFan) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_METHOD(AnimWalk);
    ENGINE_METHOD(AnimSignWait);
    ENGINE_METHOD(AnimSignHappy);
}

// RedCarpetFan

void RedCarpetFan::AnimWalk() {
    if (animator) animator->SetTrigger("walk");
}
void RedCarpetFan::AnimSignWait() {
    if (animator) animator->SetTrigger("signWait");
}
void RedCarpetFan::AnimSignHappy() {
    if (animator) animator->SetTrigger("signHappy");
}

// RedCarpetMain

void RedCarpetMain::ToggleSign(bool signing) {
    if (animator) animator->SetBool("sign", signing);
    if (EmojiAutoSpawner* spawner = autoSpawner.Get()) spawner->SetEnabled(!signing);
}

// RedCarpetStage

void RedCarpetStage::Awake() {
    PrepareFans();
    AttachSignObjects(nullptr);
    if (RedCarpetMain* star = main.Get()) star->ToggleSign(false);
    NextFanTimeLeft = fanIntervalRange.Rnd();
    SignTimeLeft = 0.0f;
    HappyTimeLeft = 0.0f;
    for (const auto& fx : fireworkFXs) ParticleSteps::SetEmission(fx.Get(), false);
}

// At most two fans are out at once, the one at the star and the last one walking off, and both may
// be of one kind: two of each kind are spawned and set up now as a fan is, signs and all, and handed
// back, so that no fan is built while the stage plays.
void RedCarpetStage::PrepareFans() {
    for (const auto& prefab : fanPrefabs) {
        if (!prefab) continue;
        // Both bodies are out before either goes back; otherwise the second spawn could be handed
        // the first body again and only one would be built.
        const std::array<Ref<RedCarpetFan>, 2> fans{Ref<RedCarpetFan>(SpawnFan(*prefab)), Ref<RedCarpetFan>(SpawnFan(*prefab))};
        for (const auto& fan : fans)
            if (fan) AttachSignObjects(fan->transform());
        // The props leave the second fan before the bodies go back, so none is pooled along with a
        // fan.
        AttachSignObjects(nullptr);
        for (const auto& fan : fans) DespawnFan(fan.Get());
    }
}

void RedCarpetStage::OnEnable() { BeginByState(); }

// Stops the running cycle before starting another, so two never count down the same fields. On an
// inactive stage it only stops; OnEnable calls it again later.
void RedCarpetStage::BeginByState() {
    if (cycle_) StopCoroutine(cycle_);
    cycle_ = {};
    if (isActiveAndEnabled()) cycle_ = StartCoroutine(Cycle(Ref<RedCarpetStage>(this)));
}

Engine::Routine RedCarpetStage::Cycle(Ref<RedCarpetStage> self) {
    for (;;) {
        RedCarpetStage* stage = self.Get();
        if (!stage) co_return;
        // The order of these tests is the order of a visit. Signing is tested before happiness, so
        // the happy wait is reached only once SignTimeLeft has run down to zero.
        if (!stage->CurrentFan) {
            auto wait = StageTime::Countdown(stage, &RedCarpetStage::NextFanTimeLeft);
            co_await wait;
            if (self) self->NewFan();
            // While the fan walks in the loop ends below; her arrival starts it again.
            continue;
        }
        if (stage->SignTimeLeft > 0.0f) {
            auto wait = StageTime::Countdown(stage, &RedCarpetStage::SignTimeLeft);
            co_await wait;
            if (self) self->EndSigning();
        } else if (stage->HappyTimeLeft > 0.0f) {
            auto wait = StageTime::Countdown(stage, &RedCarpetStage::HappyTimeLeft);
            co_await wait;
            if (self) self->FanLeaves();
        } else {
            co_return;
        }
    }
}

// Takes a fan from the pool and puts back everything an earlier visit may have changed: animator
// controller, local pose and scale, then the world position at the start of the way in.
RedCarpetFan* RedCarpetStage::SpawnFan(const RedCarpetFan& fanTemplate) {
    Engine::Pool::SetCurrentParent(transform());
    RedCarpetFan* fan = Engine::Pool::Spawn(fanTemplate, Vector3::zero(), Engine::Quaternion::identity(), transform());
    Engine::Pool::SetCurrentParent(nullptr);
    if (!fan) return nullptr;
    if (fan->animator) fan->animator->SetRuntimeAnimatorController(fanTemplate.isFemale ? fanAnimFemale.Get() : fanAnimMale.Get());
    fan->transform()->SetLocalPosition(Vector3::zero());
    fan->transform()->SetLocalRotation(Engine::Quaternion::identity());
    fan->transform()->SetLocalScale(Vector3::one());
    if (SimplePath* path = fanInPath.Get()) {
        Vector3 start;
        Vector3 forward;
        path->GetPathStart(true, start, forward);
        fan->transform()->SetPosition(start);
    }
    // The reference is read again after the restart, so a fan that vanished during it is returned
    // as null.
    Ref<RedCarpetFan> alive(fan);
    StageSpawn::Restart(fan->sceneObject());
    return alive.Get();
}

void RedCarpetStage::DespawnFan(RedCarpetFan* fan) {
    if (fan && Engine::Pool::IsSpawned(fan->sceneObject())) Engine::Pool::Despawn(fan->sceneObject());
}

void RedCarpetStage::ShootFireworks() {
    for (const auto& fx : fireworkFXs)
        if (fx) fx->Emit(fireworkCountRange.Rnd());
}

// With a root, each prop is attached there and shown; with null, each is hidden and parked under
// the stage.
void RedCarpetStage::AttachSignObjects(Engine::Transform* root) {
    for (const auto& ref : signObjects) {
        AttachingObject* prop = ref.Get();
        if (!prop) continue;
        if (!root) {
            prop->transform()->SetParent(transform(), true);
            prop->sceneObject()->SetActive(false);
            continue;
        }
        prop->Attach(root);
        prop->sceneObject()->SetActive(true);
    }
}

void RedCarpetStage::NewFan() {
    if (fanPrefabs.empty()) return;
    // The index relies on Range leaving out its upper bound: three prefabs give 0, 1 or 2.
    RedCarpetFan* chosen =
        fanPrefabs[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(fanPrefabs.size())))].Get();
    RedCarpetFan* fan = chosen ? SpawnFan(*chosen) : nullptr;
    if (!fan) return;
    CurrentFan = Ref<RedCarpetFan>(fan);
    AttachSignObjects(fan->transform());
    fan->AnimWalk();
    Ref<RedCarpetStage> self(this);
    Ref<RedCarpetFan> fanRef(fan);
    if (!fan->mover || !fanInPath) {
        // No walk: she is there at once, and the running cycle goes on to the signing.
        Arrived(false);
        return;
    }
    // The callback compares the walker with CurrentFan, so an arrival that no longer belongs to
    // the current visit starts no signing.
    StageWalk::Run(fan->mover.Get(), fanInPath.Get(), StageWalk::Walk().Owner(this).Done([self, fanRef] {
        if (self && fanRef && self->CurrentFan.Get() == fanRef.Get()) self->Arrived(true);
    }));
}

// beginCycle is false when the call comes from inside Cycle by way of NewFan: BeginByState would
// stop the very routine that is executing. After a walk no routine is waiting, so true starts one.
void RedCarpetStage::Arrived(bool beginCycle) {
    RedCarpetMain* star = main.Get();
    if (star) star->ToggleSign(true);
    AttachSignObjects(star ? star->transform() : nullptr);
    if (RedCarpetFan* fan = CurrentFan.Get()) fan->AnimSignWait();
    // Must be set before BeginByState; with both countdowns at zero the new routine would end at
    // once.
    SignTimeLeft = signTimeRange.Rnd();
    if (beginCycle) BeginByState();
}

void RedCarpetStage::EndSigning() {
    if (RedCarpetMain* star = main.Get()) star->ToggleSign(false);
    RedCarpetFan* fan = CurrentFan.Get();
    AttachSignObjects(fan ? fan->transform() : nullptr);
    if (fan) fan->AnimSignHappy();
    // Cycle finds this value on its next pass, now that the signing time is used up, and waits for
    // it before FanLeaves.
    HappyTimeLeft = happyTimeRange.Rnd();
    ShootFireworks();
}

void RedCarpetStage::FanLeaves() {
    RedCarpetFan* fan = CurrentFan.Get();
    if (fan) {
        fan->AnimWalk();
        if (fan->mover && fanOutPath) {
            Ref<RedCarpetStage> self(this);
            Ref<RedCarpetFan> fanRef(fan);
            // This callback does not compare with CurrentFan, which is already empty or holds the
            // next fan when the walk ends.
            StageWalk::Run(fan->mover.Get(), fanOutPath.Get(), StageWalk::Walk().Owner(this).Done([self, fanRef] {
                if (self && fanRef) self->DespawnFan(fanRef.Get());
            }));
        } else {
            DespawnFan(fan);
        }
    }
    AttachSignObjects(nullptr);
    // Cleared while the fan may still be walking off, so the wait for the next fan starts now and
    // the two can overlap.
    CurrentFan = {};
    NextFanTimeLeft = fanIntervalRange.Rnd();
}
