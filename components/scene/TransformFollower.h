#pragma once
// Tolvane::TransformFollower: copies a target's position (and, as chosen, rotation and local
// scale) in every step of its update kind.
//
// DoFollow: DoFollowImmediate when time <= 0, else DoFollowTimed(time). Both first kill the
// follower's tweens (id: the follower) and stop without a target. Immediate copies local position
// and rotation with localSpace, world ones without, then the local scale when `scale`. Timed
// starts one tween per channel towards the target's current value over t seconds (the library's
// default ease, the follower's update kind), so a moving target is eased after and never reached.
// UpdateType: Normal each frame, Late after the frame's updates, Fixed each physics step;
// TweenUpdateType maps it onto the tween update kinds (anything else: normal).
#include "platform/core/Behaviour.h"
#include "platform/core/Transform.h"
#include "platform/runtime/EnumInfo.h"
#include "platform/tween/Ease.h"

namespace Tolvane {

class TransformFollower : public Engine::Behaviour {
public:
    enum class UpdateType { Normal = 0, Late = 1, Fixed = 2 };

    Engine::Ref<Engine::Transform> target;
    float time = 0.0f;
    bool localSpace = false;
    bool position = true;
    bool rotation = false;
    bool scale = false;
    UpdateType updateType = UpdateType::Normal;

    Engine::Tween::UpdateType TweenUpdateType() const;

    void DoFollow();
    void DoFollowImmediate();
    void DoFollowTimed(float t);

protected:
    void Update() override;
    void LateUpdate() override;
    void FixedUpdate() override;
    bool FixedUpdateIdle() const override { return updateType != UpdateType::Fixed; }
};

ENGINE_DESCRIBE_ENUM(TransformFollower::UpdateType, Normal, Late, Fixed);

}  // namespace Tolvane
