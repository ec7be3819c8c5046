#pragma once
// Vesk::MethodTrigger: a serialised call of a public, parameterless method of a target object,
// named in the scene.
//
// Init() resolves once: when `target` is present, the first public method called `method` that
// takes no parameter on the target's run-time (registered) class; in any case the trigger is then
// initialised, so a target assigned later is never resolved. Trigger() runs Init() and calls the
// method on the target when one was resolved and the target is still alive. Exceptions of the
// method reach the caller.
#include <string>

#include "platform/core/Ref.h"
#include "platform/runtime/Reflection.h"

namespace Vesk {

class MethodTrigger {
public:
    Engine::Ref<Engine::Object> target;
    std::string method;
    const Engine::MemberInfo* methodInfo = nullptr;
    bool inited = false;

    void Init();
    void Trigger();
};

}  // namespace Vesk
