/*
 * Pushes a graph node's value through a converter into a widget member: on enabling, on each
 * change while enabled, and on request. Listen and StopListen each ask the selector for the node
 * afresh; no node is remembered between the two.
 */
#include "economy/parameters/ParameterBinder.h"

#include <exception>

#include "foundation/logging/Logger.h"
#include "platform/runtime/Any.h"
#include "platform/runtime/Reflection.h"

ENGINE_REFLECT(Vesk::ParameterBinder) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_FIELD(parameter);
    ENGINE_FIELD(target);
    ENGINE_FIELD(converter);
    ENGINE_METHOD(Bind);
}

namespace Vesk {

void ParameterBinder::Awake() { target.Init(); }

void ParameterBinder::OnEnable() { Listen(); }

void ParameterBinder::OnDisable() { StopListen(); }

void ParameterBinder::Listen() {
    ParameterPtr node = parameter.Parameter();
    if (!node) return;
    node->Changed().Add<&ParameterBinder::OnParameterChanged>(this);
    Bind();
}

void ParameterBinder::StopListen() {
    ParameterPtr node = parameter.Parameter();
    if (!node) return;
    node->Changed().Remove<&ParameterBinder::OnParameterChanged>(this);
}

void ParameterBinder::OnParameterChanged(IParameter&) {
    if (enabled()) Bind();
}

void ParameterBinder::Bind() {
    ParameterPtr node = parameter.Parameter();
    if (!node) return;
    try {
        target.SetValue(converter.Convert(Engine::Any(node->Value())));
    } catch (const std::exception& error) {
        Logger::Error<ParameterBinder>(this, "Bind {0} to {1}: {2}", node->Name(), target.member, error.what());
    }
}

void ParameterBinder::UpdateParameter(const std::string& name) {
    // This must come before the name changes, because StopListen finds the node through the
    // selector. A selector with an injected node keeps returning that node whatever name is set.
    StopListen();
    parameter.name = name;
    Listen();
}

}  // namespace Vesk
