/*
 * Finds a node by name, preferring an injected pointer and otherwise asking a resolver shared by
 * all selectors.
 */
#include "economy/parameters/ParameterSelector.h"

#include <utility>

#include "economy/parameters/BaseParameters.h"
#include "platform/runtime/Reflection.h"

ENGINE_REFLECT(Vesk::ParameterSelector) {
    reflect.Implements<Vesk::IInjectionHandler>();
    ENGINE_FIELD(name);
    ENGINE_FIELD(_injectedParameter).Private();
    reflect.Factory();
}

namespace Vesk {
namespace {

ParameterSelector::Resolver& CurrentResolver() {
    // Built on first use, so a resolver can be installed even during static initialisation.
    static ParameterSelector::Resolver resolver;
    return resolver;
}

}  // namespace

void ParameterSelector::HandleInjection(const BaseParameters& container, const std::optional<std::string>&) {
    // A container without the node leaves null here, which sends Parameter() back to the resolver.
    _injectedParameter = container[name];
}

ParameterPtr ParameterSelector::Parameter() const {
    if (_injectedParameter) return _injectedParameter;
    const Resolver& resolver = CurrentResolver();
    // Calling an empty std::function would throw, so it is tested first.
    const BaseParameters* current = resolver ? resolver() : nullptr;
    return current ? (*current)[name] : nullptr;
}

void ParameterSelector::SetCurrentParametersResolver(Resolver resolver) { CurrentResolver() = std::move(resolver); }

}  // namespace Vesk
