#pragma once
// A member value that takes its node from a graph container itself, instead of having the
// container assign one (ParameterSelector). BaseParameters::Inject calls HandleInjection with
// the container and the member mark's node name (which the handler may ignore), then writes the
// handler back into the member it was read from.
#include <optional>
#include <string>

namespace Vesk {

class BaseParameters;

class IInjectionHandler {
public:
    virtual ~IInjectionHandler() = default;
    virtual void HandleInjection(const BaseParameters& container, const std::optional<std::string>& name) = 0;
};

}  // namespace Vesk
