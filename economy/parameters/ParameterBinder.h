#pragma once
// ParameterBinder: a scene component that shows one node of the current world's parameter graph
// in a widget member (a text's "text", a slider's value) without code.
//
// - Awake resolves `target`'s member once on the target object's run-time type.
// - OnEnable listens: when the selector resolves a node, the binder's handler joins that node's
//   Changed and the current value is pushed (Bind). OnDisable stops listening: the handler leaves
//   the node the selector resolves now. The selector follows the current world at every call, so
//   a binder enabled before a world switch and disabled after it leaves the new world's node; the
//   handler left on the old node only causes extra pushes of the current value while enabled.
// - The handler pushes only while the component is enabled.
// - Bind(): the node's SecuredDouble, converted by `converter`, is written into `target`. A write
//   that fails (the converted type does not fit the member, the target is gone) is logged as an
//   error with the binder as context and dropped: the handler runs inside the graph's change
//   notification, which must reach the economy's own handlers whatever a widget does.
// - UpdateParameter(name): stops listening, points the selector at `name`, listens again.
// A selector that resolves to nothing makes every step a no-op. Main thread only.
#include <string>

#include "economy/parameters/IParameter.h"
#include "economy/parameters/ParameterSelector.h"
#include "foundation/binding/DataBinder.h"
#include "foundation/binding/DataConverter.h"
#include "platform/core/Behaviour.h"

namespace Vesk {

class ParameterBinder : public Engine::Behaviour {
public:
    ParameterSelector parameter;
    DataBinder::Member target;
    DataConverter converter;

    void Bind();
    void UpdateParameter(const std::string& name);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Listen();
    void StopListen();
    void OnParameterChanged(IParameter& node);
};

}  // namespace Vesk
