#pragma once
// Tolvane::Mover: a back-and-forth move from the rest position to rest + targetOffset and back.
//
// Each step first advances the clock, then sets the local position to
// rest + targetOffset * easeCurve(p) (the curve's value unclamped), where p is:
// - TimeBased: PingPong(t, time) / time (each leg lasts `time`); 0 when time is 0;
// - SpeedBased: PingPong(t * speed, L) / L, with L the offset's length (Local) or the length of
//   the offset mapped from the object's local space to world space, scale included (World); 0
//   when L is 0. Each leg lasts L / speed.
// TargetWorldPos: the far end as seen from the current position (not the rest one), in world
// space through the parent; setting it stores the matching offset.
#include "components/quick/QuickAnimBase.h"
#include "platform/runtime/EnumInfo.h"

namespace Tolvane {

class Mover : public QuickAnimBase {
public:
    enum class TimeMode { SpeedBased = 0, TimeBased = 1 };
    enum class SpeedSpace { Local = 0, World = 1 };

    Engine::Vector3 targetOffset = Engine::Vector3::up();
    TimeMode timeMode = TimeMode::SpeedBased;
    SpeedSpace speedSpace = SpeedSpace::World;
    float speed = 4.0f;
    float time = 1.0f;
    Engine::Vector3 cachedPos;
    float _t = 0.0f;

    Engine::Vector3 TargetWorldPos() const;
    void SetTargetWorldPos(const Engine::Vector3& world);

    void Begin() override;
    void Revert() override;

protected:
    void DoAnim() override;
};

ENGINE_DESCRIBE_ENUM(Mover::TimeMode, SpeedBased, TimeBased);
ENGINE_DESCRIBE_ENUM(Mover::SpeedSpace, Local, World);

}  // namespace Tolvane
