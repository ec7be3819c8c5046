/*
 * Swells and shrinks the scale around a rest value captured by Begin. DoAnim derives the scale
 * from the clock each time, and the optional rest scale doubles as the sign that a pulse is
 * active.
 */
#include "components/quick/Pulser.h"

#include "platform/math/Mathf.h"
#include "platform/runtime/Reflection.h"

namespace Tolvane {

void Pulser::Begin() {
    cachedScale = trans()->localScale();
    t = 0.0f;
}

void Pulser::DoAnim() {
    if (!cachedScale) return;
    Engine::Transform* tr = trans();
    if (time == 0.0f) {
        tr->SetLocalScale(*cachedScale);
        return;
    }
    // Doubling t fits both legs into one period: with time 0.8, t of 0.2 gives 0.5, 0.4 gives 1
    // and 0.8 gives 0 again.
    const float p = Engine::Mathf::PingPong(2.0f * t / time, 1.0f);
    const float e = easeCurve.Evaluate(p);
    tr->SetLocalScale(Engine::Vector3::Lerp(*cachedScale, *cachedScale + scale, e));
    t += deltaTime() * speedScale;
}

void Pulser::Revert() {
    if (cachedScale) trans()->SetLocalScale(*cachedScale);
    cachedScale.reset();
}

}  // namespace Tolvane

ENGINE_REFLECT(Tolvane::Pulser) {
    reflect.Base<Tolvane::QuickAnimBase>();
    ENGINE_FIELD(scale);
    ENGINE_FIELD(time);
    ENGINE_FIELD(cachedScale);
    ENGINE_FIELD(t);
    reflect.Factory();
}
