/*
 * Toggles props and moves them to a pose by tweening local values. A pose move is two tweens that
 * run side by side, one for position and one for rotation, both started by the same call.
 */
#include "stages/common/PropSteps.h"

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/tween/Tweens.h"

namespace PropSteps {

void Show(const Engine::Ref<Engine::SceneObject>& object, bool on) {
    if (Engine::SceneObject* live = object.Get()) live->SetActive(on);
}

void TweenPose(Engine::Transform* prop, const Engine::Transform* pose, float duration) {
    if (!prop || !pose) return;
    Engine::Ref<Engine::Transform> held(prop);
    // The pose is read once, here, so moving or destroying it later does not change the target.
    // These are local values: the prop lands exactly on the pose only if their parents' frames
    // coincide.
    const Engine::Vector3 position = pose->localPosition();
    const Engine::Quaternion rotation = pose->localRotation();
    Engine::Tween::Tweens::To<Engine::Vector3>(
        [held] { return held ? held->localPosition() : Engine::Vector3::zero(); },
        [held](const Engine::Vector3& p) {
            if (held) held->SetLocalPosition(p);
        },
        position, duration)
        .SetTarget(prop);
    Engine::Tween::Tweens::To<Engine::Quaternion>(
        [held] { return held ? held->localRotation() : Engine::Quaternion::identity(); },
        [held](const Engine::Quaternion& q) {
            if (held) held->SetLocalRotation(q);
        },
        rotation, duration)
        .SetTarget(prop);
}

}  // namespace PropSteps
