/*
 * Passes a node's change notifications on to a scene event, beginning with one raise on enabling.
 */
#include "economy/parameters/ParameterListener.h"

#include "platform/runtime/Reflection.h"

ENGINE_REFLECT(Vesk::ParameterListener) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_FIELD(parameter);
}

namespace Vesk {

void ParameterListener::OnEnable() {
    ParameterPtr node = parameter.Parameter();
    if (!node) return;
    node->Changed().Add<&ParameterListener::OnParameterChanged>(this);
    // The local shared pointer keeps the node alive while the handlers work on the raw pointer.
    onChanged.Invoke(node.get());
}

void ParameterListener::OnDisable() {
    ParameterPtr node = parameter.Parameter();
    if (!node) return;
    node->Changed().Remove<&ParameterListener::OnParameterChanged>(this);
}

void ParameterListener::OnParameterChanged(IParameter& node) { onChanged.Invoke(&node); }

}  // namespace Vesk
