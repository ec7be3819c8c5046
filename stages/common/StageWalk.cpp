/*
 * Moves and turns stage actors through their path movers and guards the callers' callbacks. Each
 * walk moves its callbacks into a shared WalkState, from which ParamsOf builds the mover's
 * parameters; the mover then runs the tween. A walk from the nearest point uses one state for both
 * of its legs, so its two flags tell a finished leg from one cut off. The facing helpers need no
 * state and work on the horizontal plane.
 */
#include "stages/common/StageWalk.h"

#include <memory>
#include <utility>

#include "platform/core/SceneObject.h"
#include "platform/math/Quaternion.h"
#include "platform/runtime/BlockPool.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tweens.h"

namespace StageWalk {

namespace {

// What the tweens of one walk share: its callbacks and what they are guarded by, in one block of
// the engine's pool, so that each tween callback holds only a pointer to it. Callbacks (onDone
// when the walk completes, onKill when it is cut off) run only while the mover and the owner
// (when one was given) live.
struct WalkState {
    Engine::Ref<SimplePathMover> mover;
    Engine::Ref<Engine::Object> owner;
    // Tells a walk that never had an owner from one whose owner is gone, since `owner` tests false
    // in both cases.
    bool hasOwner = false;
    bool approached = false;  // WalkFromNearest: the straight leg has completed
    bool completed = false;   // the leg along the path has completed
    Callback onDone;
    Callback onKill;

    bool Live() const { return mover && (!hasOwner || owner); }
};

std::shared_ptr<WalkState> StateOf(SimplePathMover* mover, Walk& walk) {
    auto state = std::allocate_shared<WalkState>(Engine::PoolAllocator<WalkState>());
    state->mover = Engine::Ref<SimplePathMover>(mover);
    state->owner = walk.owner;
    state->hasOwner = static_cast<bool>(walk.owner);
    // The callbacks leave `walk` here. ParamsOf therefore takes only the shape flags from `walk`
    // and looks for the callbacks in the state.
    state->onDone = std::move(walk.onDone);
    state->onKill = std::move(walk.onKill);
    return state;
}

// A tween's kill also follows its completion: the walk's onKill is for walks cut off only.
SimplePathMover::MoveParams ParamsOf(const std::shared_ptr<WalkState>& state, const Walk& walk) {
    SimplePathMover::MoveParams params;
    params.flip = walk.flip;
    params.pathLerpDirection = walk.lerp;
    params.pathSmoothPosition = walk.smooth;
    params.onComplete = [state]() {
        // Set before onDone and even when the owner is gone, so the kill that follows completion
        // finds it true and skips onKill.
        state->completed = true;
        if (state->onDone && state->Live()) state->onDone();
    };
    if (state->onKill) {
        params.onKill = [state]() {
            if (!state->completed && state->Live()) state->onKill();
        };
    }
    return params;
}

}  // namespace

Engine::Tween::Tween PlaceAndRun(SimplePathMover* mover, SimplePath* path, Walk walk) {
    Engine::Vector3 position;
    Engine::Vector3 forward;
    if (walk.flip) {
        // The path is walked backwards from its end, so the facing there is reversed: (0, 0, 1)
        // becomes (0, 0, -1).
        path->GetPathEnd(true, position, forward);
        forward = forward * -1.0f;
    } else {
        path->GetPathStart(true, position, forward);
    }
    Engine::Transform* t = mover->transform();
    t->SetPosition(position);
    // A zero direction gives nothing to look along, so the mover keeps its rotation.
    if (forward.sqrMagnitude() > 0.0f) {
        t->SetRotation(Engine::Quaternion::LookRotation(forward));
        mover->SetTargetForward(forward);
    }
    return Run(mover, path, std::move(walk));
}

Engine::Tween::Tween Run(SimplePathMover* mover, SimplePath* path, Walk walk) {
    auto state = StateOf(mover, walk);
    return mover->MoveAlong(path, ParamsOf(state, walk));
}

void WalkFromNearest(SimplePathMover* mover, SimplePath* path, Walk walk) {
    float distance = 0.0f;
    Engine::Tween::Tween approach = mover->MoveToPath(path, distance);
    auto state = StateOf(mover, walk);
    // The approach cut off is the walk cut off; its completion starts the run along the path.
    if (state->onKill) {
        // Covers the straight leg only. Once `approached` is true, a cut-off is reported by the
        // second leg's own onKill.
        approach.OnKill([state]() {
            if (!state->approached && state->Live()) state->onKill();
        });
    }
    approach.OnComplete([state, pathRef = Engine::Ref<SimplePath>(path), distance, flip = walk.flip, lerp = walk.lerp,
                         smooth = walk.smooth]() {
        // Set before the checks below: if the mover, the path or the owner is gone, the second leg
        // does not start and neither callback runs.
        state->approached = true;
        SimplePathMover* live = state->mover.Get();
        SimplePath* livePath = pathRef.Get();
        if (!live || !livePath || (state->hasOwner && !state->owner)) return;
        // Carries the shape alone; the callbacks are already in `state`.
        Walk shape;
        shape.flip = flip;
        shape.lerp = lerp;
        shape.smooth = smooth;
        SimplePathMover::MoveParams params = ParamsOf(state, shape);
        // A negative distance starts at the path's beginning: -1 gives 0, while 2.5 stays 2.5.
        params.pathLimitFrom = distance < 0.0f ? 0.0f : distance;
        live->MoveAlong(livePath, std::move(params));
    });
}

Engine::Tween::Tween StraightTo(SimplePathMover* mover, const Engine::Vector3& point, Walk walk) {
    auto state = StateOf(mover, walk);
    return mover->MoveTo(point, ParamsOf(state, walk));
}

void FaceFlat(SimplePathMover* mover, const Engine::Vector3& point) {
    if (!mover) return;
    Engine::Vector3 direction = point - mover->transform()->position();
    // Dropping the height keeps the actor upright: from (1, 0, 1) to (4, 2, 5) the direction (3,
    // 2, 4) becomes (3, 0, 4).
    direction.y = 0.0f;
    mover->SetTargetForward(direction);
}

void SnapTo(Engine::Transform* actor, const Engine::Transform* locator) {
    if (!actor || !locator) return;
    actor->SetPositionAndRotation(locator->position(), locator->rotation());
}

void FaceNow(Engine::Component* actor, SimplePathMover* mover, const Engine::Vector3& point) {
    if (!actor) return;
    Engine::Vector3 direction = point - actor->transform()->position();
    direction.y = 0.0f;
    // A point straight above, such as (0, 5, 0) away, flattens to zero length and leaves both the
    // rotation and the mover's target facing as they were.
    if (direction.sqrMagnitude() <= 0.0f) return;
    actor->transform()->SetRotation(Engine::Quaternion::LookRotation(direction));
    if (mover) mover->SetTargetForward(direction);
}

void TurnFlat(Engine::Component* actor, const Engine::Vector3& point, float seconds) {
    if (!actor) return;
    Engine::Vector3 direction = point - actor->transform()->position();
    direction.y = 0.0f;
    if (direction.sqrMagnitude() <= 0.0f) return;
    // Two turns at once would both write the rotation, so the earlier one ends first. The
    // zero-length return above comes before this, so such a call leaves a running turn going.
    Engine::Tween::Tweens::Kill(Engine::Tween::TweenId(actor));
    // Both ends are fixed now; an actor that moves during the turn still ends at the facing
    // computed here.
    const Engine::Quaternion from = actor->transform()->rotation();
    const Engine::Quaternion to = Engine::Quaternion::LookRotation(direction);
    Engine::Ref<Engine::Component> self(actor);
    // The tween runs a plain fraction from 0 to 1, shared by getter and setter. With `seconds` at
    // 2, t is 0.5 after one second, so a turn from 0 to 90 degrees stands at 45.
    auto progress = std::make_shared<float>(0.0f);
    Engine::Tween::Tweens::To<float>([progress]() -> float { return *progress; },
                                     [self, progress, from, to](const float& t) {
                                         *progress = t;
                                         if (Engine::Component* live = self.Get())
                                             live->transform()->SetRotation(Engine::Quaternion::Slerp(from, to, t));
                                     },
                                     1.0f, seconds)
        .SetEase(Engine::Tween::Ease::Linear)
        .SetId(actor)
        .SetTarget(actor);
}

Engine::Vector3 FirstPoint(const SimplePath* path) {
    return path && !path->path.points.empty() ? path->path.points.front() : Engine::Vector3::zero();
}

void StopWalking(SimplePathMover* mover) {
    // Tweens are matched by id, here the mover. A TurnFlat tween carries the actor it was given as
    // its id, so it is reached only if that actor is the mover itself.
    if (mover) Engine::Tween::Tweens::Kill(Engine::Tween::TweenId(mover));
}

}  // namespace StageWalk
