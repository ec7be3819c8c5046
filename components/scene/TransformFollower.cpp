/*
 * Makes one transform follow another, by copying or by easing. Of Update, LateUpdate and
 * FixedUpdate, only the one that matches updateType calls DoFollow, which then picks the immediate
 * or the timed way. The tweens carry the follower as their id, so each step can remove those of
 * the step before.
 */
#include "components/scene/TransformFollower.h"

#include "platform/runtime/EnumInfo.h"
#include "platform/runtime/Reflection.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"

namespace Tolvane {

using namespace Engine::Tween;

// Keeps the tweens advancing in the same phase as the follower's steps. Inside the class the bare
// UpdateType means the nested enum, so the library's enum of that name has to be written in full.
Engine::Tween::UpdateType TransformFollower::TweenUpdateType() const {
    switch (updateType) {
        case UpdateType::Late:
            return Engine::Tween::UpdateType::Late;
        case UpdateType::Fixed:
            return Engine::Tween::UpdateType::Fixed;
        default:
            return Engine::Tween::UpdateType::Normal;
    }
}

void TransformFollower::DoFollow() {
    if (time <= 0.0f) {
        DoFollowImmediate();
    } else {
        DoFollowTimed(time);
    }
}

void TransformFollower::DoFollowImmediate() {
    // Tweens may remain from timed following, for instance when `time` has just been set to 0, and
    // would overwrite the values copied below.
    Tweens::Kill(TweenId(this));
    Engine::Transform* to = target.Get();
    if (!to) return;
    Engine::Transform* self = transform();
    if (localSpace) {
        if (position) self->SetLocalPosition(to->localPosition());
        if (rotation) self->SetLocalRotation(to->localRotation());
    } else {
        if (position) self->SetPosition(to->position());
        if (rotation) self->SetRotation(to->rotation());
    }
    if (scale) self->SetLocalScale(to->localScale());
}

void TransformFollower::DoFollowTimed(float t) {
    // Comes before the target check, so losing the target also stops the motion under way.
    Tweens::Kill(TweenId(this));
    Engine::Transform* to = target.Get();
    if (!to) return;
    Engine::Transform& self = *transform();
    const Engine::Tween::UpdateType kind = TweenUpdateType();
    // Without the id a tween would escape the Kill above, and a new one would pile up at each
    // step.
    auto settle = [this, kind](Tween tween) { tween.SetId(this).SetUpdate(kind); };
    if (localSpace) {
        if (position) settle(LocalMove(self, to->localPosition(), t));
        // The tween takes Euler angles, where the immediate copy passes the rotation itself.
        if (rotation) settle(LocalRotate(self, to->localEulerAngles(), t));
    } else {
        if (position) settle(Move(self, to->position(), t));
        if (rotation) settle(Rotate(self, to->eulerAngles(), t));
    }
    // Outside the branch because the local scale is used in both spaces.
    if (scale) settle(LocalScale(self, to->localScale(), t));
}

void TransformFollower::Update() {
    if (updateType == UpdateType::Normal) DoFollow();
}

void TransformFollower::LateUpdate() {
    if (updateType == UpdateType::Late) DoFollow();
}

void TransformFollower::FixedUpdate() {
    if (updateType == UpdateType::Fixed) DoFollow();
}

}  // namespace Tolvane

ENGINE_REFLECT(Tolvane::TransformFollower) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_FIELD(target);
    ENGINE_FIELD(time);
    ENGINE_FIELD(localSpace);
    ENGINE_FIELD(position);
    ENGINE_FIELD(rotation);
    ENGINE_FIELD(scale);
    ENGINE_FIELD(updateType);
    ENGINE_PROPERTY(TweenUpdateType);
    ENGINE_METHOD(DoFollow);
    ENGINE_METHOD(DoFollowImmediate);
    ENGINE_METHOD(DoFollowTimed);
    reflect.Factory();
}
