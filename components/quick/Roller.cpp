/*
 * Repeats a turn and a pause as one looping sequence. Begin saves the angles and rebuilds the
 * sequence under tweenID, through which KillTweens and speed changes reach it. It bypasses
 * Configure, so the roll uses ease and not easeCurve.
 */
#include "components/quick/Roller.h"

#include "platform/runtime/Reflection.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"

namespace Tolvane {

void Roller::Begin() {
    Engine::Transform* tr = trans();
    cachedEul = tr->localEulerAngles();
    KillTweens();
    // A direct Begin on a disabled component still saves the angles and kills old rolls.
    if (!enabled()) return;
    Engine::Tween::Sequence sequence = Engine::Tween::Tweens::NewSequence();
    Engine::Tween::Tween roll = Engine::Tween::LocalRotateBy(*tr, angle, singleDuration);
    roll.SetEase(ease).SetUpdate(realtime);
    sequence.Append(roll).AppendInterval(interval);
    // The sequence's clock drives the roll, so it carries the unscaled-time setting too.
    sequence.SetLoops(loopCount, Engine::Tween::LoopType::Incremental).SetId(tweenID()).SetUpdate(realtime);
    TweensCreated();
}

void Roller::Revert() {
    KillTweens();
    trans()->SetLocalEulerAngles(cachedEul);
}

}  // namespace Tolvane

ENGINE_REFLECT(Tolvane::Roller) {
    reflect.Base<Tolvane::QuickAnimBase>();
    ENGINE_FIELD(angle);
    ENGINE_FIELD(singleDuration);
    ENGINE_FIELD(interval);
    ENGINE_FIELD(loopCount);
    ENGINE_FIELD(ease);
    ENGINE_FIELD(cachedEul);
    reflect.Factory();
}
