/*
 * Swings an object between its rest position and an offset, using its own clock instead of a
 * tween. Begin saves the rest position and zeroes the clock, which DoAnim then advances and turns
 * into a position. The world-space accessors convert the far end through the parent, or use it
 * unchanged when there is none.
 */
#include "components/quick/Mover.h"

#include "platform/math/Mathf.h"
#include "platform/runtime/EnumInfo.h"
#include "platform/runtime/Reflection.h"

namespace Tolvane {

using Engine::Vector3;

Vector3 Mover::TargetWorldPos() const {
    const Engine::Transform* tr = trans();
    const Vector3 local = tr->localPosition() + targetOffset;
    const Engine::Transform* parent = tr->parent();
    return parent ? parent->TransformPoint(local) : local;
}

void Mover::SetTargetWorldPos(const Vector3& world) {
    const Engine::Transform* tr = trans();
    const Engine::Transform* parent = tr->parent();
    const Vector3 local = parent ? parent->InverseTransformPoint(world) : world;
    // Subtracts the same current position that TargetWorldPos adds, so the two are inverses only
    // while the object stays put.
    targetOffset = local - tr->localPosition();
}

void Mover::Begin() {
    cachedPos = trans()->localPosition();
    _t = 0.0f;
}

void Mover::DoAnim() {
    _t += deltaTime() * speedScale;
    Engine::Transform* tr = trans();
    float p = 0.0f;
    if (timeMode == TimeMode::TimeBased) {
        // With time 2 and _t 3, PingPong gives 1 and p is 0.5, halfway back. The zero test avoids
        // dividing by zero.
        p = time == 0.0f ? 0.0f : Engine::Mathf::PingPong(_t, time) / time;
    } else if (timeMode == TimeMode::SpeedBased) {
        const float length = speedSpace == SpeedSpace::Local
                                 ? targetOffset.magnitude()
                                 : tr->localToWorldMatrix().MultiplyVector(targetOffset).magnitude();
        p = length == 0.0f ? 0.0f : Engine::Mathf::PingPong(_t * speed, length) / length;
    }
    // Built from the rest position and not the current one, so steps do not accumulate error.
    tr->SetLocalPosition(cachedPos + targetOffset * easeCurve.Evaluate(p));
}

void Mover::Revert() {
    trans()->SetLocalPosition(cachedPos);
    _t = 0.0f;
}

}  // namespace Tolvane

ENGINE_REFLECT(Tolvane::Mover) {
    reflect.Base<Tolvane::QuickAnimBase>();
    ENGINE_FIELD(targetOffset);
    ENGINE_FIELD(timeMode);
    ENGINE_FIELD(speedSpace);
    ENGINE_FIELD(speed);
    ENGINE_FIELD(time);
    ENGINE_FIELD(cachedPos);
    ENGINE_FIELD(_t).Private();
    ENGINE_PROPERTY(TargetWorldPos, SetTargetWorldPos);
    reflect.Factory();
}
