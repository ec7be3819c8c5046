/*
 * Resolves a public parameterless method by name on the target's registered class, keeps the
 * member pointer, and invokes it on each trigger.
 */
#include "foundation/reflection/MethodTrigger.h"

#include "platform/runtime/Reflection.h"

namespace Vesk {

void MethodTrigger::Init() {
    if (inited) return;
    inited = true;
    Engine::Object* object = target.Get();
    if (!object) return;
    const Engine::ClassInfo* info = Engine::Reflection::TypeOf(Engine::InstancePtr(object));
    if (!info) return;
    for (const Engine::MemberInfo* candidate : info->Methods()) {
        if (candidate->Name() == method && candidate->Access() == Engine::MemberAccess::Public &&
            candidate->ParameterCount() == 0) {
            methodInfo = candidate;
            return;
        }
    }
}

void MethodTrigger::Trigger() {
    Init();
    // Fetched again instead of kept from Init(), because the object can be gone by now while
    // methodInfo still points to its class's method.
    Engine::Object* object = target.Get();
    if (methodInfo && object) methodInfo->Invoke(Engine::InstancePtr(object));
}

}  // namespace Vesk

ENGINE_REFLECT(Vesk::MethodTrigger) {
    ENGINE_FIELD(target);
    ENGINE_FIELD(method);
}
