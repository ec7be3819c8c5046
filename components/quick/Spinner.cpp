/*
 * Turns an object by a small rotation in each step. Unlike an animation computed from a clock,
 * each turn builds on the current rotation, so only the angles saved by Begin lead back.
 */
#include "components/quick/Spinner.h"

#include "platform/math/Quaternion.h"
#include "platform/runtime/EnumInfo.h"
#include "platform/runtime/Reflection.h"

namespace Tolvane {

void Spinner::Begin() { cachedEul = trans()->localEulerAngles(); }

void Spinner::DoAnim() {
    Engine::Transform* tr = trans();
    // Speed 90, a 0.02 second step and speedScale 2 give 3.6 degrees.
    const Engine::Quaternion turn = Engine::Quaternion::AngleAxis(speed * deltaTime() * speedScale, axis);
    if (space == Space::Self) {
        // Multiplying on the right turns about the object's own axes; on the left, about the
        // world's.
        tr->SetLocalRotation(tr->localRotation() * turn);
    } else {
        tr->SetRotation(turn * tr->rotation());
    }
}

void Spinner::Revert() { trans()->SetLocalEulerAngles(cachedEul); }

}  // namespace Tolvane

ENGINE_REFLECT(Tolvane::Spinner) {
    reflect.Base<Tolvane::QuickAnimBase>();
    ENGINE_FIELD(axis);
    ENGINE_FIELD(speed);
    ENGINE_FIELD(space);
    ENGINE_FIELD(cachedEul);
    reflect.Factory();
}
