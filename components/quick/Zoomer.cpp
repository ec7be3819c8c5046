#include "components/quick/Zoomer.h"

#include "platform/runtime/Reflection.h"
#include "platform/tween/TransformTweens.h"

namespace Tolvane {

void Zoomer::Begin() {
    KillTweens();
    Engine::Transform* tr = trans();
    cachedScale = tr->localScale();
    tr->SetLocalScale(Engine::Vector3(from, from, from));
    const Engine::Vector3 end = specifyTo ? Engine::Vector3(to, to, to) : *cachedScale;
    Engine::Tween::Tween tween = Engine::Tween::LocalScale(*tr, end, time);
    Configure(tween, delay, &onStart, &onComplete);
    TweensCreated();
}

void Zoomer::Revert() {
    KillTweens();
    if (cachedScale) trans()->SetLocalScale(*cachedScale);
}

}  // namespace Tolvane

ENGINE_REFLECT(Tolvane::Zoomer) {
    using Tolvane::Zoomer;
    reflect.Base<Tolvane::QuickAnimBase>();
    reflect.Field("time", &Zoomer::time);
    reflect.Field("delay", &Zoomer::delay);
    reflect.Field("from", &Zoomer::from);
    reflect.Field("specifyTo", &Zoomer::specifyTo);
    reflect.Field("to", &Zoomer::to);
    reflect.Field("onStart", &Zoomer::onStart);
    reflect.Field("onComplete", &Zoomer::onComplete);
    reflect.Field("cachedScale", &Zoomer::cachedScale);
    reflect.Factory();
}
