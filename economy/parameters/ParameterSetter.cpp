/*
 * Ties one object member to a node: the constructor checks its inputs, resolves the member,
 * subscribes and pushes once, and from then on each notification goes through Bind until
 * StopListen or destruction.
 */
#include "economy/parameters/ParameterSetter.h"

#include <exception>
#include <typeindex>

#include "foundation/binding/BindableObjects.h"
#include "foundation/logging/Logger.h"
#include "platform/runtime/Any.h"

namespace Vesk {

ParameterSetter::ParameterSetter(ParameterPtr parameter_, Engine::Ref<Engine::Object> target_,
                                 const std::string& member)
    : parameter(std::move(parameter_)), target(std::move(target_)) {
    // The constructor arguments have been moved from by now, so the checks read the members
    // instead.
    Engine::Object* object = target.Get();
    if (!parameter || !object || member.empty()) {
        Logger::Error<ParameterSetter>("Something is NULL");
        return;
    }
    // typeid on the dereferenced pointer gives the object's run-time type, which is why the null
    // check has to come first.
    wrapper.Init(std::type_index(typeid(*object)), member);
    if (!wrapper.IsValid()) {
        Logger::Error<ParameterSetter>("Wrong member {0}.{1}", object->name(), member);
        return;
    }
    parameter->Changed().Remove<&ParameterSetter::OnParameterChanged>(this);
    parameter->Changed().Add<&ParameterSetter::OnParameterChanged>(this);
    Bind();
}

ParameterSetter::~ParameterSetter() { StopListen(); }

void ParameterSetter::OnParameterChanged(IParameter&) { Bind(); }

void ParameterSetter::Bind() {
    // The target is looked up again at each push, since it may have gone after construction.
    Engine::Object* object = target.Get();
    if (!parameter || !object || !wrapper.IsValid()) {
        Logger::Error<ParameterSetter>("Some many thing must be wrong");
        return;
    }
    try {
        wrapper.SetValue(BindableObjects::Box(object), Engine::Any(parameter->Value()));
    } catch (const std::exception& error) {
        Logger::Error<ParameterSetter>("{0}.{1}: {2}", object->name(), wrapper.member, error.what());
    }
}

void ParameterSetter::StopListen() {
    // The null test covers a setter built without a node, whose destructor still comes through
    // here.
    if (parameter) parameter->Changed().Remove<&ParameterSetter::OnParameterChanged>(this);
}

}  // namespace Vesk
