/*
 * Moves an object between its current local position and an offset one with a single tween. Begin
 * works out both ends and picks the direction, then leaves timing and events to Configure. Revert
 * relies on the position Begin saved.
 */
#include "components/quick/Glider.h"

#include "platform/runtime/Reflection.h"
#include "platform/tween/TransformTweens.h"

namespace Tolvane {

void Glider::Begin() {
    KillTweens();
    Engine::Transform* tr = trans();
    const Engine::Vector3 p = tr->localPosition();
    cachedPos = p;
    // From (2,0,0) with offset (3,0,0), relative gives (5,0,0) and absolute gives (3,0,0).
    const Engine::Vector3 q = relative ? p + offset : offset;
    Engine::Tween::Tween tween;
    if (from) {
        // The jump happens at once, so the object already waits at q during the delay.
        tr->SetLocalPosition(q);
        tween = Engine::Tween::LocalMove(*tr, p, time);
    } else {
        tween = Engine::Tween::LocalMove(*tr, q, time);
    }
    Configure(tween, delay, &onStart, &onComplete);
    TweensCreated();
}

void Glider::Revert() {
    KillTweens();
    if (cachedPos) trans()->SetLocalPosition(*cachedPos);
}

}  // namespace Tolvane

ENGINE_REFLECT(Tolvane::Glider) {
    reflect.Base<Tolvane::QuickAnimBase>();
    ENGINE_FIELD(offset);
    ENGINE_FIELD(from);
    ENGINE_FIELD(relative);
    ENGINE_FIELD(time);
    ENGINE_FIELD(delay);
    ENGINE_FIELD(onStart);
    ENGINE_FIELD(onComplete);
    ENGINE_FIELD(cachedPos);
    reflect.Factory();
}
