/*
 * Connects named clip events to scene events that can be set up as data. A clip event reaches the
 * On... method registered under its name, which passes its argument on to the matching optional
 * event. The same methods are reflected as well, so they can also be reached by name without a
 * clip.
 */
#include "components/animation/AnimationClipEventTeller.h"

#include "platform/animation/ClipEvents.h"
#include "platform/runtime/Reflection.h"

namespace Tolvane {

AnimationClipEventTeller::~AnimationClipEventTeller() = default;

void AnimationClipEventTeller::OnEvent() {
    if (onEvent) onEvent->Invoke();
}
void AnimationClipEventTeller::OnFloat(float f) {
    if (onFloatEvent) onFloatEvent->Invoke(f);
}
void AnimationClipEventTeller::OnInt(int i) {
    if (onIntEvent) onIntEvent->Invoke(i);
}
void AnimationClipEventTeller::OnString(const std::string& s) {
    if (onStringEvent) onStringEvent->Invoke(s);
}
void AnimationClipEventTeller::OnObject(Engine::Object* o) {
    if (onObjectEvent) onObjectEvent->Invoke(o);
}

namespace {
// The initialiser of this constant does the registering, once, during static initialisation; the
// value itself carries nothing. The strings are the names that clips use, so renaming a method
// must leave them as they are.
const bool receivers = [] {
    using Engine::Animation::ClipEvents;
    ClipEvents::Register<AnimationClipEventTeller>("OnEvent", &AnimationClipEventTeller::OnEvent);
    ClipEvents::Register<AnimationClipEventTeller>("OnFloat", &AnimationClipEventTeller::OnFloat);
    ClipEvents::Register<AnimationClipEventTeller>("OnInt", &AnimationClipEventTeller::OnInt);
    ClipEvents::Register<AnimationClipEventTeller>("OnString", &AnimationClipEventTeller::OnString);
    ClipEvents::Register<AnimationClipEventTeller>("OnObject", &AnimationClipEventTeller::OnObject);
    return true;
}();
}  // namespace

}  // namespace Tolvane

ENGINE_REFLECT(Tolvane::AnimationClipEventTeller) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_FIELD(onEvent);
    ENGINE_FIELD(onFloatEvent);
    ENGINE_FIELD(onIntEvent);
    ENGINE_FIELD(onStringEvent);
    ENGINE_FIELD(onObjectEvent);
    ENGINE_METHOD(OnEvent);
    ENGINE_METHOD(OnFloat);
    ENGINE_METHOD(OnInt);
    ENGINE_METHOD(OnString);
    ENGINE_METHOD(OnObject);
    reflect.Factory();
}
