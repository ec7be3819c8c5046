#pragma once
// Tweens of a transform. Each sets the transform as the tween's target (so Tweens::KillTarget and
// friends find it, and the tween dies with the transform) and reads its start value when it
// first runs. Defaults as for every tween: ease OutQuad, no loops, game time.
//
// - Move / LocalMove: world / local position to a point; MoveBy: the world position by an offset
//   (a relative tween: incremental loops keep going); MoveY: only the world y.
// - LocalScale: to a scale (vector or uniform); ScaleFromZero: from (0, 0, 0) to the scale it has
//   now, which is set to zero at once.
// - Rotate / LocalRotate: world / local Euler angles in the given RotateMode (Ease.h);
//   LocalRotateBy: the local Euler angles by the given angles, any size (720 is two turns).
// - LookAt: turns (shortest arc) to face a world point, the final rotation computed when the
//   tween starts from the position it has then.
// - PunchScale: the local scale swings around its start value by `punch` and settles back on it:
//   `vibrato` swings over the duration, each one smaller (linear decay), the inward half of each
//   swing scaled by `elasticity` (0: never below the start, 1: as far in as out). Linear ease.
#include "platform/core/Transform.h"
#include "platform/tween/Tween.h"

namespace Engine::Tween {

Tween Move(Transform& transform, const Vector3& to, float duration);
Tween LocalMove(Transform& transform, const Vector3& to, float duration);
Tween MoveBy(Transform& transform, const Vector3& offset, float duration);
Tween MoveY(Transform& transform, float y, float duration);
Tween LocalScale(Transform& transform, const Vector3& to, float duration);
Tween LocalScale(Transform& transform, float uniform, float duration);
Tween ScaleFromZero(Transform& transform, float duration);
Tween Rotate(Transform& transform, const Vector3& euler, float duration, RotateMode mode = RotateMode::Fast);
Tween LocalRotate(Transform& transform, const Vector3& euler, float duration, RotateMode mode = RotateMode::Fast);
Tween LocalRotateBy(Transform& transform, const Vector3& angles, float duration);
Tween LookAt(Transform& transform, const Vector3& worldPoint, float duration, const Vector3& up = Vector3::up());
Tween PunchScale(Transform& transform, const Vector3& punch, float duration, int vibrato = 10, float elasticity = 1.0f);

}  // namespace Engine::Tween
