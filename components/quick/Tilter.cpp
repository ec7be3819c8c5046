/*
 * Rocks an object around its rest angles with a sine wave. DoAnim adds the swing to the angles
 * saved by Begin, so the motion starts at rest and does not drift.
 */
#include "components/quick/Tilter.h"

#include <cmath>

#include "platform/math/Mathf.h"
#include "platform/runtime/Reflection.h"

namespace Tolvane {

void Tilter::Begin() {
    cachedEul = trans()->localEulerAngles();
    t = 0.0f;
}

void Tilter::DoAnim() {
    // With range 10 and speed 30, t of 3 gives 10 degrees and t of 9 gives -10.
    float a = range * std::sin(t * speed * Engine::Mathf::Deg2Rad);
    if (easing) a *= easeCurve.Evaluate(t * easeTimeMult);
    trans()->SetLocalEulerAngles(cachedEul + axis * a);
    t += deltaTime() * speedScale;
}

void Tilter::Revert() { trans()->SetLocalEulerAngles(cachedEul); }

}  // namespace Tolvane

ENGINE_REFLECT(Tolvane::Tilter) {
    reflect.Base<Tolvane::QuickAnimBase>();
    ENGINE_FIELD(axis);
    ENGINE_FIELD(range);
    ENGINE_FIELD(speed);
    ENGINE_FIELD(easing);
    ENGINE_FIELD(easeTimeMult);
    ENGINE_FIELD(cachedEul);
    ENGINE_FIELD(t);
    reflect.Factory();
}
