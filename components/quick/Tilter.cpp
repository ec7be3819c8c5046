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
    float a = range * std::sin(t * speed * Engine::Mathf::Deg2Rad);
    if (easing) a *= easeCurve.Evaluate(t * easeTimeMult);
    trans()->SetLocalEulerAngles(cachedEul + axis * a);
    t += deltaTime() * speedScale;
}

void Tilter::Revert() { trans()->SetLocalEulerAngles(cachedEul); }

}  // namespace Tolvane

ENGINE_REFLECT(Tolvane::Tilter) {
    using Tolvane::Tilter;
    reflect.Base<Tolvane::QuickAnimBase>();
    reflect.Field("axis", &Tilter::axis);
    reflect.Field("range", &Tilter::range);
    reflect.Field("speed", &Tilter::speed);
    reflect.Field("easing", &Tilter::easing);
    reflect.Field("easeTimeMult", &Tilter::easeTimeMult);
    reflect.Field("cachedEul", &Tilter::cachedEul);
    reflect.Field("t", &Tilter::t);
    reflect.Factory();
}
