#pragma once
// ParameterSelector: a serialised choice of one graph node by name, held by aspects, power-ups
// and availability conditions (the name is asset data).
//
// - HandleInjection(container, name): _injectedParameter = the container's node named by the
//   selector's own `name` (the mark's name is ignored), or none when the container lacks it.
// - Parameter(): _injectedParameter when set; otherwise, at every read, the node named `name`
//   in the graph of the current world, so that a selector never injected follows a world switch.
//   None when absent, and none while no world is current.
//
// Which graph is the current world's is not known here: the owner of the worlds installs the
// resolver (SetCurrentParametersResolver); without one, no world is current.
#include <functional>
#include <optional>
#include <string>

#include "economy/parameters/IInjectionHandler.h"
#include "economy/parameters/IParameter.h"
#include "platform/runtime/Reflection.h"

namespace Vesk {

class BaseParameters;

class ParameterSelector : public IInjectionHandler {
public:
    // The current world's graph, or null while no world is current.
    using Resolver = std::function<const BaseParameters*()>;

    ParameterSelector() = default;
    explicit ParameterSelector(std::string parameterName) : name(std::move(parameterName)) {}

    void HandleInjection(const BaseParameters& container, const std::optional<std::string>& markName) override;
    ParameterPtr Parameter() const;
    const ParameterPtr& InjectedParameter() const { return _injectedParameter; }

    static void SetCurrentParametersResolver(Resolver resolver);

    std::string name;

private:
    ENGINE_REFLECTION_FRIEND;

    ParameterPtr _injectedParameter;
};

}  // namespace Vesk
