/*
 * Moves an object along a path or a straight line with a tween whose value is the distance
 * travelled, and turns it separately in Update. A move method works out span and duration, shares
 * one Move block among the tween's callbacks and tags the tween with the mover's id. Each tween
 * step folds the raw distance through CalculatePathPosition, then sets the position and, with
 * faceForward, the heading to turn to. Stopping, pausing, resuming and isMoving find the tween by
 * that id, and enabling or disabling the component uses the same calls.
 */
#include "presentation/stage/SimplePathMover.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "platform/core/Transform.h"
#include "platform/runtime/BlockPool.h"
#include "platform/math/Quaternion.h"
#include "platform/runtime/Reflection.h"
#include "platform/time/Time.h"
#include "platform/tween/Tweens.h"
#include "presentation/speedup/TweenSpeedup.h"

ENGINE_REFLECT(SimplePathMover) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_FIELD(moveSpeed);
    ENGINE_FIELD(turnSpeed);
    ENGINE_FIELD(faceForward);
    ENGINE_FIELD(stopOnDisabled);
    ENGINE_METHOD(Stop);
    ENGINE_METHOD(SetSelfRotate);
}

using Engine::Vector3;
using Engine::Tween::Tween;
using Engine::Tween::Tweens;
using Engine::Tween::TweenId;

namespace {

bool Finite(float x) { return std::isfinite(x); }

Vector3 ForwardOf(const Engine::Transform& t) { return t.rotation() * Vector3::forward(); }

}  // namespace

// The wait is tied to the id, not to one tween, so a later move under the same id prolongs it.
bool SimplePathMover::DoneMovingWait::keepWaiting() { return Tweens::IsTweening(id_); }

// A copy is a fresh mover with the same settings: the running move belongs to the original.
SimplePathMover::SimplePathMover(const SimplePathMover& other)
    : Engine::Behaviour(other),
      moveSpeed(other.moveSpeed),
      turnSpeed(other.turnSpeed),
      faceForward(other.faceForward),
      stopOnDisabled(other.stopOnDisabled),
      autoPath(other.autoPath),
      autoPathParams(other.autoPathParams),
      targetForward(other.targetForward),
      _selfRotate(other._selfRotate) {}

// Maps the tween's raw distance f0, which keeps growing over repeats, to a place on a path of
// length l. Offset and flip come first, then the fold into 0..l. Without repeats nothing is
// folded, so an offset can carry the result outside that range.
double SimplePathMover::CalculatePathPosition(double f0, double l, const MoveParams& moveParams, bool& isReversing) {
    double f = static_cast<double>(moveParams.pathOffset) + f0;
    if (moveParams.flip) f = l - f;
    isReversing = false;
    if (moveParams.repeats != 0) {
        if (moveParams.repeatType == Engine::Tween::LoopType::Yoyo) {
            const double spans = l != 0.0 ? std::floor(f / l) : 0.0;
            // fabs is needed because fmod keeps the sign: a span of -1 would give -1 and be missed
            // as odd.
            isReversing = std::fmod(std::fabs(spans), 2.0) == 1.0;
            if (l != 0.0) {
                // Folds over there-and-back laps of 2l; floor also brings negative values into
                // range, and the clamp absorbs rounding. With l = 10, 13 gives r = 13 and f = 7 on
                // the way back, while 23 gives r = 3 and f = 3 going forward.
                const double r = std::clamp(f - 2.0 * l * std::floor(f / (2.0 * l)), 0.0, 2.0 * l);
                f = l - std::fabs(r - l);
            } else {
                f = 0.0;
            }
        } else {
            // Plain wrapping: with l = 10, 13 becomes 3 and -3 becomes 7. A whole lap lands on 0,
            // not on l.
            f = l != 0.0 ? std::clamp(f - l * std::floor(f / l), 0.0, l) : 0.0;
        }
    }
    // A flipped move runs towards the start on its outward leg, so the meaning of reversed swaps
    // too.
    if (moveParams.flip) isReversing = !isReversing;
    return f;
}

// What the tween of one move shares among its setter and callbacks: one block (from the engine's
// pool) rather than a copy of the settings and references in each of them.
struct SimplePathMover::Move {
    // References, not raw pointers: the tween may take a step after the mover or the path is gone,
    // so the setters test them first.
    Engine::Ref<SimplePathMover> self;
    Engine::Ref<SimplePath> path;  // MoveAlong only
    MoveParams params;
    double length = 0.0;
    Vector3 p1;  // MoveBetween only
    Vector3 p2;
    Vector3 dir;

    // The mover lets go of its path when the move along it ends.
    void ClearPath() const {
        // The comparison protects a newer move: if that has already set another path, the end of
        // the old one must not clear it.
        if (self && self->_currentPath.Get() == path.Get()) self->_currentPath = nullptr;
    }
};

void SimplePathMover::SetupTweenCommon(Tween& tween, const MoveParams& moveParams) {
    // The scale is taken when the tween is made; later changes reach it only through a
    // TweenSpeedup that governs its id.
    tween.SetTimeScale(TweenSpeedup::GetTweenSpeed(this));
    tween.SetId(TweenId(this));
    tween.SetTarget(this);
    tween.SetEase(Engine::Tween::Ease::Linear);
    // Incremental whatever the caller's repeatType: over a length of 10 the laps run 0 to 10, then
    // 10 to 20, and CalculatePathPosition turns that count into a restart or a yoyo.
    tween.SetLoops(moveParams.repeats, Engine::Tween::LoopType::Incremental);
}

Tween SimplePathMover::MoveAlong(SimplePath* path, MoveParams moveParams) {
    if (!path) throw std::invalid_argument("SimplePathMover::MoveAlong: no path");
    // Repeats are folded over the whole path length, which does not fit a limited span, so a limit
    // turns them off. The parameters are a copy; the caller's stay unchanged.
    if (moveParams.pathLimitFrom || moveParams.pathLimitTo) moveParams.repeats = 0;

    const double l = path->processedPath()->length;
    // Limits are held to the path: with length 10, from 4 and to 25 leave the span 4 to 10, which
    // takes 2 seconds at moveSpeed 3.
    const double start = std::clamp(static_cast<double>(moveParams.pathLimitFrom.value_or(0.0f)), 0.0, l);
    double end = moveParams.pathLimitTo ? std::clamp(static_cast<double>(*moveParams.pathLimitTo), 0.0, l) : l;
    // An empty span travels nothing and completes on its first update.
    end = std::max(end, start);
    // Fixed here, so a later change of moveSpeed does not affect a running move. The division
    // needs a non-zero moveSpeed.
    const float duration = static_cast<float>((end - start) / static_cast<double>(moveSpeed));

    auto move = std::allocate_shared<Move>(Engine::PoolAllocator<Move>());
    move->self = Engine::Ref<SimplePathMover>(this);
    move->path = Engine::Ref<SimplePath>(path);
    move->length = l;
    // moveParams is moved from here on; the code below reads move->params instead.
    move->params = std::move(moveParams);
    Tween tween = Tweens::To<double>(
        [start] { return start; },
        [move](const double& f0) {
            if (!move->self || !move->path) return;
            // The processed path is fetched anew on each step, so a refresh during the move leaves
            // no dangling pointer. The length stays the one measured at the start.
            move->self->ApplyAlong(move->path.Get(), move->path->processedPath(), f0, move->length, move->params);
        },
        end, duration);
    SetupTweenCommon(tween, move->params);
    // The mover's part of each callback runs before the caller's.
    tween.OnStart([move] {
        // _currentPath is set when the tween starts, not when MoveAlong is called.
        if (move->self) move->self->_currentPath = move->path;
        if (move->params.onStart) move->params.onStart();
    });
    tween.OnComplete([move] {
        move->ClearPath();
        if (move->params.onComplete) move->params.onComplete();
    });
    tween.OnKill([move] {
        move->ClearPath();
        if (move->params.onKill) move->params.onKill();
    });
    return tween;
}

void SimplePathMover::ApplyAlong(SimplePath* path, const Tolvane::Pathing::ProcessedLinearPath* plp, double f0,
                                 double l, const MoveParams& moveParams) {
    bool isReversing = false;
    const double dist = CalculatePathPosition(f0, l, moveParams, isReversing);
    // Stored before the lookup, so distance and ratio stay current even if no point is found.
    _currentDistance = static_cast<float>(dist);
    _currentDistanceRatio = l != 0.0 ? static_cast<float>(dist / l) : 0.0f;
    const auto lookup = plp->Interpolate(static_cast<float>(dist), true);
    if (!lookup) return;
    const Engine::Transform* pt = path->transform();
    const Vector3 local = moveParams.pathSmoothPosition ? lookup->smoothPosition() : lookup->position();
    // Either the blended direction or that of the segment's point; with neither point nor
    // direction the zero vector makes SetTargetForward keep the old heading.
    Vector3 dir = moveParams.pathLerpDirection ? lookup->direction()
                                               : (lookup->point1() ? lookup->point1()->dir : Vector3::zero());
    if (isReversing) dir = -dir;
    SetPosition(pt->TransformPoint(local));
    if (faceForward) SetTargetForward(pt->TransformDirection(dir));
}

Tween SimplePathMover::MoveBetween(const Vector3& p1, const Vector3& p2, MoveParams moveParams) {
    const Vector3 delta = p2 - p1;
    const double l = delta.magnitude();
    // Equal end points have no direction; zero avoids dividing by l and leaves the heading alone.
    const Vector3 dir = l > 0.0 ? delta / static_cast<float>(l) : Vector3::zero();
    const float duration = static_cast<float>(l / static_cast<double>(moveSpeed));
    auto move = std::allocate_shared<Move>(Engine::PoolAllocator<Move>());
    move->self = Engine::Ref<SimplePathMover>(this);
    move->length = l;
    move->p1 = p1;
    move->p2 = p2;
    move->dir = dir;
    move->params = std::move(moveParams);
    Tween tween = Tweens::To<double>(
        [] { return 0.0; },
        [move](const double& f0) {
            if (move->self) move->self->ApplyBetween(move->p1, move->p2, move->dir, f0, move->length, move->params);
        },
        l, duration);
    SetupTweenCommon(tween, move->params);
    // Only the caller's callbacks are hooked up, since a straight move never sets _currentPath.
    if (move->params.onStart) tween.OnStart([move] { move->params.onStart(); });
    if (move->params.onComplete) tween.OnComplete([move] { move->params.onComplete(); });
    if (move->params.onKill) tween.OnKill([move] { move->params.onKill(); });
    return tween;
}

void SimplePathMover::ApplyBetween(const Vector3& p1, const Vector3& p2, const Vector3& dir, double f0, double l,
                                   const MoveParams& moveParams) {
    bool isReversing = false;
    const double f = CalculatePathPosition(f0, l, moveParams, isReversing);
    const double r = l != 0.0 ? f / l : 0.0;
    // The position is held between the end points, but the stored distance and ratio are not: with
    // l = 10, an offset of 4 and f0 = 8 the object rests at p2 while the ratio reads 1.2.
    SetPosition(p1 + (p2 - p1) * static_cast<float>(std::clamp(r, 0.0, 1.0)));
    if (faceForward) SetTargetForward(isReversing ? -dir : dir);
    _currentDistance = static_cast<float>(f);
    _currentDistanceRatio = static_cast<float>(r);
}

Tween SimplePathMover::MoveTo(const Vector3& p, MoveParams moveParams) {
    // The starting point is sampled at the call, not when the tween starts.
    return MoveBetween(transform()->position(), p, std::move(moveParams));
}

Tween SimplePathMover::MoveToPath(SimplePath* path, float& pathOffset) {
    if (!path) throw std::invalid_argument("SimplePathMover::MoveToPath: no path");
    const Vector3 from = transform()->position();
    // The search works in the path's local space, hence the conversion. The caller gets the
    // distance back and can continue along the path from there.
    pathOffset = path->FindNearestPathPoint(path->transform()->InverseTransformPoint(from));
    // Without a lookup the target stays the present position, giving a move of length 0.
    Vector3 target = from;
    if (const auto lookup = path->processedPath()->Interpolate(pathOffset, true)) {
        target = path->transform()->TransformPoint(lookup->position());
    }
    return MoveBetween(from, target, MoveParams{});
}

Tween SimplePathMover::MoveAlong(SimplePath* path) { return MoveAlong(path, MoveParams{}); }
Tween SimplePathMover::MoveBetween(const Vector3& p1, const Vector3& p2) { return MoveBetween(p1, p2, MoveParams{}); }
Tween SimplePathMover::MoveTo(const Vector3& p) { return MoveTo(p, MoveParams{}); }

bool SimplePathMover::isMoving() const { return Tweens::IsTweening(TweenId(this)); }

void SimplePathMover::Stop() { Tweens::Kill(TweenId(this)); }

bool SimplePathMover::PauseMove() { return Tweens::Pause(TweenId(this)) > 0; }

// The result tells OnEnable whether a paused move was there to resume.
bool SimplePathMover::ResumeMove() { return Tweens::Play(TweenId(this)) > 0; }

void SimplePathMover::SetTargetForward(const Vector3& d) {
    // An unusable direction leaves the last heading in force.
    if (!Finite(d.x) || d == Vector3::zero()) return;
    targetForward = d;
}

void SimplePathMover::SetPosition(const Vector3& pos) {
    if (!Finite(pos.x)) return;
    transform()->SetPosition(pos);
}

void SimplePathMover::TurnTowards(Engine::Transform& t, const Vector3& target, float turnSpeed, float dt) {
    if (target == Vector3::zero()) return;
    const Vector3 forward = ForwardOf(t);
    const float a = Vector3::Angle(forward, target);
    // Gives a steady rate in degrees per second: 90 degrees apart with turnSpeed 60 and dt 0.5,
    // the step is 30 / 90, a third of the way. The clamp prevents overshooting, and an angle of 0
    // skips the division.
    const float step = a > 0.0f ? std::clamp(turnSpeed * dt / a, 0.0f, 1.0f) : 1.0f;
    const Vector3 turned = Vector3::Slerp(forward, target, step);
    // LookRotation needs a real direction, so the rotation is left as it is when the blend yields
    // none.
    if (turned == Vector3::zero() || !Finite(turned.x)) return;
    t.SetRotation(Engine::Quaternion::LookRotation(turned));
}

void SimplePathMover::UpdateTargetLook(float dt) { TurnTowards(*transform(), targetForward, turnSpeed, dt); }

// Starting from its own facing, the object does not turn until a move sets a heading.
void SimplePathMover::Awake() { targetForward = ForwardOf(*transform()); }

void SimplePathMover::OnEnable() {
    // The auto path starts only when nothing was resumed; otherwise two tweens under one id would
    // both set the position.
    const bool resumed = !stopOnDisabled && ResumeMove();
    if (!resumed && autoPath) MoveAlong(autoPath.Get(), autoPathParams);
}

void SimplePathMover::OnDisable() {
    if (stopOnDisabled) {
        Stop();
    } else {
        // The paused tween stays alive for OnEnable to resume.
        PauseMove();
    }
}

// A move paused by hiding would otherwise outlive its mover: the tween is keyed by the mover's
// id, not bound to it as a target, so nothing else ends it.
void SimplePathMover::OnDestroy() { Stop(); }

void SimplePathMover::Update() {
    // With _selfRotate off, moves still record the heading but this leaves the rotation untouched.
    if (_selfRotate) UpdateTargetLook(Engine::Time::deltaTime());
}
