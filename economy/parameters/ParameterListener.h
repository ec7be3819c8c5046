#pragma once
// ParameterListener: a scene component that raises a scene-wired event with a node of the current
// world's parameter graph whenever that node changes.
//
// - OnEnable: when the selector resolves a node, the listener joins its Changed and raises
//   onChanged once with the node, whether or not it changes.
// - OnDisable: the handler leaves the node the selector resolves now (see ParameterBinder for
//   what a world switch in between leaves behind).
// - Each change of the node raises onChanged with the node that changed.
// A selector that resolves to nothing makes every step a no-op. Main thread only.
#include "economy/parameters/IParameter.h"
#include "economy/parameters/ParameterSelector.h"
#include "platform/core/Behaviour.h"
#include "platform/core/SceneEvent.h"

namespace Vesk {

class ParameterListener : public Engine::Behaviour {
public:
    ParameterSelector parameter;
    Engine::SceneEvent<IParameter*> onChanged;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnParameterChanged(IParameter& node);
};

}  // namespace Vesk
