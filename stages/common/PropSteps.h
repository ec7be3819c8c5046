#pragma once
// PropSteps: what the stages do with the props their actors carry.
// - Show(object, on): switches a prop on or off; a prop that is gone or was never set is skipped.
// - TweenPose(prop, pose, duration): tweens the prop's local position and rotation to the pose's
//   (linear, game time, not the stage's scale). Both tweens hold the prop through a Ref and have
//   it as their target, so they die without touching a prop that is gone. Nothing without a prop
//   or a pose.
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"

namespace PropSteps {

void Show(const Engine::Ref<Engine::SceneObject>& object, bool on);

void TweenPose(Engine::Transform* prop, const Engine::Transform* pose, float duration);

}  // namespace PropSteps
