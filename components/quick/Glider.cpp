#include "components/quick/Glider.h"

#include "platform/runtime/Reflection.h"
#include "platform/tween/TransformTweens.h"

namespace Tolvane {

void Glider::Begin() {
    KillTweens();
    Engine::Transform* tr = trans();
    const Engine::Vector3 p = tr->localPosition();
    cachedPos = p;
    const Engine::Vector3 q = relative ? p + offset : offset;
    Engine::Tween::Tween tween;
    if (from) {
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
    using Tolvane::Glider;
    reflect.Base<Tolvane::QuickAnimBase>();
    reflect.Field("offset", &Glider::offset);
    reflect.Field("from", &Glider::from);
    reflect.Field("relative", &Glider::relative);
    reflect.Field("time", &Glider::time);
    reflect.Field("delay", &Glider::delay);
    reflect.Field("onStart", &Glider::onStart);
    reflect.Field("onComplete", &Glider::onComplete);
    reflect.Field("cachedPos", &Glider::cachedPos);
    reflect.Factory();
}
