#include "components/quick/Spinner.h"

#include "platform/math/Quaternion.h"
#include "platform/runtime/EnumInfo.h"
#include "platform/runtime/Reflection.h"

namespace Tolvane {

void Spinner::Begin() { cachedEul = trans()->localEulerAngles(); }

void Spinner::DoAnim() {
    Engine::Transform* tr = trans();
    const Engine::Quaternion turn = Engine::Quaternion::AngleAxis(speed * deltaTime() * speedScale, axis);
    if (space == Space::Self) {
        tr->SetLocalRotation(tr->localRotation() * turn);
    } else {
        tr->SetRotation(turn * tr->rotation());
    }
}

void Spinner::Revert() { trans()->SetLocalEulerAngles(cachedEul); }

}  // namespace Tolvane

ENGINE_REFLECT(Tolvane::Spinner) {
    using Tolvane::Spinner;
    Engine::Enums::Register<Tolvane::Space>({{"World", Tolvane::Space::World}, {"Self", Tolvane::Space::Self}});
    reflect.Base<Tolvane::QuickAnimBase>();
    reflect.Field("axis", &Spinner::axis);
    reflect.Field("speed", &Spinner::speed);
    reflect.Field("space", &Spinner::space);
    reflect.Field("cachedEul", &Spinner::cachedEul);
    reflect.Factory();
}
