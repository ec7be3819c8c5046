#pragma once
// StageWalk: the walks of the stage actors on their path movers.
//
// - PlaceAndRun(mover, path, walk): puts the mover at the path's start (its end with walk.flip),
//   in world space, facing along the path (reversed with flip), and runs the whole path.
// - Run(mover, path, walk): runs the path from where it begins (no placing).
// - WalkFromNearest(mover, path, walk): a straight move to the nearest point of the path
//   (MoveToPath), then the path from that point's distance to its end (pathLimitFrom = the
//   distance MoveToPath returned). walk.onDone runs at the end of the second leg.
// - StraightTo(mover, point, walk): a straight move from where the mover stands.
// - FaceFlat(mover, point): turns towards the point, on the horizontal plane.
// - SnapTo(actor, locator): the actor takes the locator's world position and rotation.
// - FaceNow(actor, mover, point): turns the actor towards the point at once, on the horizontal
//   plane, and has its mover (when given) keep that facing; no turn for a point straight above
//   or below.
// - TurnFlat(actor, point, seconds): the same turn over `seconds`, a linear tween with the actor
//   as id and target (a new turn or a kill by the actor's id cuts it off); it stops with the actor.
// - FirstPoint(path): where the path begins (the origin for no path or an empty one).
// Callbacks (onDone when a walk completes, onKill when it is cut off) run only while the mover
// and walk.owner (the stage or actor that asked, when given) still exist; a walk killed by Stop
// runs onKill, never onDone.
#include <utility>

#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/math/Vector3.h"
#include "platform/tween/Tween.h"
#include "presentation/stage/SimplePath.h"
#include "presentation/stage/SimplePathMover.h"

namespace StageWalk {

// Kept in place (no heap block) for captures up to its capacity.
using Callback = SimplePathMover::Callback;

struct Walk {
    bool flip = false;
    // The facing interpolated along the path (the stages' usual choice), else the segment's own.
    bool lerp = true;
    bool smooth = false;
    Engine::Ref<Engine::Object> owner;
    Callback onDone;
    Callback onKill;

    // Builders, so that a call names only what it sets.
    Walk& Flipped(bool f = true) {
        flip = f;
        return *this;
    }
    Walk& Lerp(bool l) {
        lerp = l;
        return *this;
    }
    Walk& Owner(const Engine::Object* o) {
        owner = Engine::Ref<Engine::Object>(const_cast<Engine::Object*>(o));
        return *this;
    }
    Walk& Done(Callback f) {
        onDone = std::move(f);
        return *this;
    }
    Walk& Killed(Callback f) {
        onKill = std::move(f);
        return *this;
    }
};

Engine::Tween::Tween PlaceAndRun(SimplePathMover* mover, SimplePath* path, Walk walk);
Engine::Tween::Tween Run(SimplePathMover* mover, SimplePath* path, Walk walk);
void WalkFromNearest(SimplePathMover* mover, SimplePath* path, Walk walk);
Engine::Tween::Tween StraightTo(SimplePathMover* mover, const Engine::Vector3& point, Walk walk);
void FaceFlat(SimplePathMover* mover, const Engine::Vector3& point);
void SnapTo(Engine::Transform* actor, const Engine::Transform* locator);
void FaceNow(Engine::Component* actor, SimplePathMover* mover, const Engine::Vector3& point);
void TurnFlat(Engine::Component* actor, const Engine::Vector3& point, float seconds);
Engine::Vector3 FirstPoint(const SimplePath* path);
// Ends every walk and turn of `mover` (none: nothing), so none outlives its actor.
void StopWalking(SimplePathMover* mover);

}  // namespace StageWalk
