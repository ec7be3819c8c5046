/*
 * Plays a scale animation on a transform and can undo it, with cachedScale as the link: Begin
 * records the scale there and Revert reads it back.
 */
#include "components/quick/Zoomer.h"

#include "platform/runtime/Reflection.h"
#include "platform/tween/TransformTweens.h"

namespace Tolvane {

void Zoomer::Begin() {
    KillTweens();
    Engine::Transform* tr = trans();
    // Must be read before the jump to `from`, because without specifyTo this value is the tween's
    // end.
    cachedScale = tr->localScale();
    tr->SetLocalScale(Engine::Vector3(from, from, from));
    const Engine::Vector3 end = specifyTo ? Engine::Vector3(to, to, to) : *cachedScale;
    Engine::Tween::Tween tween = Engine::Tween::LocalScale(*tr, end, time);
    Configure(tween, delay, &onStart, &onComplete);
    TweensCreated();
}

void Zoomer::Revert() {
    KillTweens();
    // With no recorded scale there is nothing to restore, and the transform is left alone.
    if (cachedScale) trans()->SetLocalScale(*cachedScale);
}

}  // namespace Tolvane

ENGINE_REFLECT(Tolvane::Zoomer) {
    reflect.Base<Tolvane::QuickAnimBase>();
    ENGINE_FIELD(time);
    ENGINE_FIELD(delay);
    ENGINE_FIELD(from);
    ENGINE_FIELD(specifyTo);
    ENGINE_FIELD(to);
    ENGINE_FIELD(onStart);
    ENGINE_FIELD(onComplete);
    ENGINE_FIELD(cachedScale);
    reflect.Factory();
}
