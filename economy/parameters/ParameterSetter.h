#pragma once
// ParameterSetter: a plain object that keeps one member of an object equal to a graph node's
// value, for code that wants a binding without a scene component.
//
// - Construction (node, target, member name): when any of the three is missing, the error
//   "Something is NULL" is logged and the setter stays idle. Otherwise the member is resolved on
//   the target's run-time type (field, property or one-argument method, as the data binders
//   resolve them); when it does not resolve, the error "Wrong member {target}.{member}" is logged
//   and the setter stays idle; when it does, the setter joins the node's Changed (once: any
//   earlier occurrence of its handler is removed first) and pushes the value at once.
// - Each change, and Bind(): the node's SecuredDouble is written into the member. When the
//   target has gone or the member did not resolve, the error "Some many thing must be wrong" is
//   logged instead; a member that refuses the value is logged and skipped, so that the node's
//   other handlers still run.
// - StopListen() leaves the node's Changed. The destructor does too: the node outlives the
//   setter, and a handler left behind would call a destroyed object.
// Not copyable (the node's handler names this object). Main thread only.
#include <string>

#include "economy/parameters/IParameter.h"
#include "foundation/binding/DataBinder.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"

namespace Vesk {

class ParameterSetter {
public:
    ParameterSetter(ParameterPtr parameter, Engine::Ref<Engine::Object> target, const std::string& member);
    ~ParameterSetter();
    ParameterSetter(const ParameterSetter&) = delete;
    ParameterSetter& operator=(const ParameterSetter&) = delete;

    void Bind();
    void StopListen();

    const ParameterPtr& Parameter() const { return parameter; }
    const DataBinder::Wrapper& Wrapper() const { return wrapper; }
    const Engine::Ref<Engine::Object>& Target() const { return target; }

private:
    void OnParameterChanged(IParameter& node);

    ParameterPtr parameter;
    DataBinder::Wrapper wrapper;
    Engine::Ref<Engine::Object> target;
};

}  // namespace Vesk
