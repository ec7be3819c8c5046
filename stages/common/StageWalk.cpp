#include "stages/common/StageWalk.h"

#include <memory>
#include <utility>

#include "platform/core/SceneObject.h"
#include "platform/math/Quaternion.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tweens.h"

namespace StageWalk {

namespace {

// A callback that runs only while the mover and the owner (when one was given) live.
std::function<void()> Guarded(SimplePathMover* mover, const Walk& walk, std::function<void()> callback) {
    if (!callback) return {};
    Engine::Ref<SimplePathMover> moverRef(mover);
    Engine::Ref<Engine::Object> owner = walk.owner;
    const bool hasOwner = static_cast<bool>(owner);
    return [moverRef, owner, hasOwner, callback = std::move(callback)]() {
        if (!moverRef) return;
        if (hasOwner && !owner) return;
        callback();
    };
}

// A tween's kill also follows its completion: the walk's onKill is for walks cut off only.
SimplePathMover::MoveParams ParamsOf(SimplePathMover* mover, const Walk& walk) {
    SimplePathMover::MoveParams params;
    params.flip = walk.flip;
    params.pathLerpDirection = walk.lerp;
    params.pathSmoothPosition = walk.smooth;
    auto completed = std::make_shared<bool>(false);
    auto onDone = Guarded(mover, walk, walk.onDone);
    params.onComplete = [completed, onDone]() {
        *completed = true;
        if (onDone) onDone();
    };
    if (auto onKill = Guarded(mover, walk, walk.onKill)) {
        params.onKill = [completed, onKill]() {
            if (!*completed) onKill();
        };
    }
    return params;
}

}  // namespace

Engine::Tween::Tween PlaceAndRun(SimplePathMover* mover, SimplePath* path, Walk walk) {
    Engine::Vector3 position;
    Engine::Vector3 forward;
    if (walk.flip) {
        path->GetPathEnd(true, position, forward);
        forward = forward * -1.0f;
    } else {
        path->GetPathStart(true, position, forward);
    }
    Engine::Transform* t = mover->transform();
    t->SetPosition(position);
    if (forward.sqrMagnitude() > 0.0f) {
        t->SetRotation(Engine::Quaternion::LookRotation(forward));
        mover->SetTargetForward(forward);
    }
    return Run(mover, path, std::move(walk));
}

Engine::Tween::Tween Run(SimplePathMover* mover, SimplePath* path, Walk walk) {
    return mover->MoveAlong(path, ParamsOf(mover, walk));
}

void WalkFromNearest(SimplePathMover* mover, SimplePath* path, Walk walk) {
    float distance = 0.0f;
    Engine::Tween::Tween approach = mover->MoveToPath(path, distance);
    Engine::Ref<SimplePathMover> moverRef(mover);
    Engine::Ref<SimplePath> pathRef(path);
    const bool hasOwner = static_cast<bool>(walk.owner);
    Engine::Ref<Engine::Object> owner = walk.owner;
    // The approach cut off is the walk cut off; its completion starts the run along the path.
    auto approached = std::make_shared<bool>(false);
    if (auto onKill = Guarded(mover, walk, walk.onKill)) {
        approach.OnKill([approached, onKill]() {
            if (!*approached) onKill();
        });
    }
    approach.OnComplete([approached, moverRef, pathRef, owner, hasOwner, distance, walk]() mutable {
        *approached = true;
        SimplePathMover* live = moverRef.Get();
        SimplePath* livePath = pathRef.Get();
        if (!live || !livePath || (hasOwner && !owner)) return;
        SimplePathMover::MoveParams params = ParamsOf(live, walk);
        params.pathLimitFrom = distance < 0.0f ? 0.0f : distance;
        live->MoveAlong(livePath, params);
    });
}

Engine::Tween::Tween StraightTo(SimplePathMover* mover, const Engine::Vector3& point, Walk walk) {
    return mover->MoveTo(point, ParamsOf(mover, walk));
}

void FaceFlat(SimplePathMover* mover, const Engine::Vector3& point) {
    if (!mover) return;
    Engine::Vector3 direction = point - mover->transform()->position();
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
    if (direction.sqrMagnitude() <= 0.0f) return;
    actor->transform()->SetRotation(Engine::Quaternion::LookRotation(direction));
    if (mover) mover->SetTargetForward(direction);
}

void TurnFlat(Engine::Component* actor, const Engine::Vector3& point, float seconds) {
    if (!actor) return;
    Engine::Vector3 direction = point - actor->transform()->position();
    direction.y = 0.0f;
    if (direction.sqrMagnitude() <= 0.0f) return;
    Engine::Tween::Tweens::Kill(Engine::Tween::TweenId(actor));
    const Engine::Quaternion from = actor->transform()->rotation();
    const Engine::Quaternion to = Engine::Quaternion::LookRotation(direction);
    Engine::Ref<Engine::Component> self(actor);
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
    if (mover) Engine::Tween::Tweens::Kill(Engine::Tween::TweenId(mover));
}

}  // namespace StageWalk
