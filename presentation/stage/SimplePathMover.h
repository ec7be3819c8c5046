#pragma once
// SimplePathMover: puts its object on a SimplePath, or on a straight line between two points, by
// a double tween whose id is the mover, so that the room's tween speed-up and the by-id controls
// (Stop, PauseMove, ResumeMove, isMoving) reach every move of the mover together.
//
// Moves return the tween's handle at once; nothing moves inside the call. On each update the
// tween value (plus pathOffset, mirrored with flip) is mapped onto the move's length l:
// - repeats 0: unwrapped (the clamped lookup holds an open path at its end and wraps a loop);
// - any other repeats, ping-pong: back and forth, reversing on odd spans; otherwise restart:
//   wrapped into [0, l]. A length of 0 maps everything to 0.
// With either limit present the move runs once; a limit span that is empty (to below from) is a
// move of length 0, which completes on its first update. The tween loops incrementally, its value
// is a double so that endless loops keep their precision after hours.
// A lookup that answers none (a loop of length 0, a path without points) leaves the pose as it
// was for that update; currentDistanceRatio is 0 for a move of length 0.
//
// Turning: each frame while selfRotate, the forward turns towards targetForward at turnSpeed
// degrees per second of game time (not sped up by the room), landing on it exactly once the rest
// is smaller than a frame's step. SetTargetForward and SetPosition ignore an x that is not finite
// and a zero direction.
//
// Lifecycle: first active: targetForward = forward. Enabled: with stopOnDisabled, or when nothing
// paused could be resumed, the autoPath move starts (when set). Disabled: moves killed with
// stopOnDisabled (kill callbacks run), else paused. The mover's own callbacks hold a Ref to it and
// do nothing once it is gone.
#include <memory>
#include <optional>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"
#include "platform/runtime/InlineFunction.h"
#include "platform/time/Routine.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenId.h"
#include "presentation/stage/SimplePath.h"

namespace Engine {
class Transform;
}

class SimplePathMover : public Engine::Behaviour {
public:
    // Kept in place (no heap block) for captures up to its capacity.
    using Callback = Engine::InlineFunction<void()>;

    struct MoveParams {
        // -1 endless, 0 and 1 one cycle, n cycles; anything but 0 also wraps the mapped value.
        int repeats = 0;
        // Yoyo is ping-pong; any other kind restarts.
        Engine::Tween::LoopType repeatType = Engine::Tween::LoopType::Restart;
        bool flip = false;
        float pathOffset = 0.0f;
        bool pathLerpDirection = false;
        bool pathSmoothPosition = false;
        std::optional<float> pathLimitFrom;
        std::optional<float> pathLimitTo;
        Callback onStart;
        Callback onComplete;
        Callback onKill;
    };

    // Ends once the mover has no move left (paused moves keep it waiting).
    class DoneMovingWait final : public Engine::CustomYieldInstruction {
    public:
        explicit DoneMovingWait(Engine::Tween::TweenId id) : id_(std::move(id)) {}
        bool keepWaiting() override;

    private:
        Engine::Tween::TweenId id_;
    };

    SimplePathMover() = default;
    SimplePathMover(const SimplePathMover& other);

    float moveSpeed = 5.0f;
    float turnSpeed = 270.0f;
    bool faceForward = true;
    bool stopOnDisabled = false;
    Engine::Ref<SimplePath> autoPath;
    MoveParams autoPathParams;
    Engine::Vector3 targetForward = Engine::Vector3::forward();

    SimplePath* currentPath() const { return _currentPath.Get(); }
    float currentDistance() const { return _currentDistance; }
    float currentDistanceRatio() const { return _currentDistanceRatio; }
    bool selfRotate() const { return _selfRotate; }

    Engine::Tween::Tween MoveAlong(SimplePath* path, MoveParams moveParams);
    Engine::Tween::Tween MoveAlong(SimplePath* path);
    Engine::Tween::Tween MoveBetween(const Engine::Vector3& p1, const Engine::Vector3& p2, MoveParams moveParams);
    Engine::Tween::Tween MoveBetween(const Engine::Vector3& p1, const Engine::Vector3& p2);
    Engine::Tween::Tween MoveTo(const Engine::Vector3& p, MoveParams moveParams);
    Engine::Tween::Tween MoveTo(const Engine::Vector3& p);
    Engine::Tween::Tween MoveToPath(SimplePath* path, float& pathOffset);

    bool isMoving() const;
    void Stop();
    bool PauseMove();
    bool ResumeMove();
    DoneMovingWait WaitUntilDoneMoving() const { return DoneMovingWait(Engine::Tween::TweenId(this)); }

    void SetTargetForward(const Engine::Vector3& d);
    void SetSelfRotate(bool selfRotate) { _selfRotate = selfRotate; }
    void SetPosition(const Engine::Vector3& pos);

    // The mapping of a tween value onto a move of length l (see the header comment).
    static double CalculatePathPosition(double f0, double l, const MoveParams& moveParams, bool& isReversing);
    // One frame of turning of `t` towards `target` (shared with the self-driven mover).
    static void TurnTowards(Engine::Transform& t, const Engine::Vector3& target, float turnSpeed, float dt);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

private:
    struct Move;
    void SetupTweenCommon(Engine::Tween::Tween& tween, const MoveParams& moveParams);
    void ClearMove() { Stop(); }
    void UpdateTargetLook(float dt);
    void ApplyAlong(SimplePath* path, const Tolvane::Pathing::ProcessedLinearPath* plp, double f0, double l,
                    const MoveParams& moveParams);
    void ApplyBetween(const Engine::Vector3& p1, const Engine::Vector3& p2, const Engine::Vector3& dir, double f0,
                      double l, const MoveParams& moveParams);

    Engine::Ref<SimplePath> _currentPath;
    float _currentDistance = 0.0f;
    float _currentDistanceRatio = 0.0f;
    bool _selfRotate = true;
};
