#pragma once
// Vesk::PropertySelector<TContainer, TProperty>: a serialised reference, by identifier, to one
// marked property of a container class (PropertyIdentifierAttribute). A concrete selector knows
// the container instance and reads the property from it in Value().
//
// Resolution (Property()): the cached member when there is one; else the first instance property
// of TContainer, in member order, whose mark's identifier equals `name` exactly, which is cached.
// When none matches, the error "Property {name} not found in {full name of TContainer}" is written
// and nothing is cached, so each later read searches (and logs) again.
// ReadFrom(container) gives the property's value when it is resolved, the container is present
// and the value is exactly a TProperty; otherwise a value-initialised TProperty (null for pointers
// and references to objects). An unresolved selector thus reads as none and never crashes.
// The resolution itself is MemberSelector's.
#include <string>
#include <utility>

#include "foundation/reflection/IdentifierAttributes.h"
#include "foundation/reflection/MemberSelector.h"

namespace Vesk {

template <class TContainer, class TProperty>
class PropertySelector
    : public MemberSelector<TContainer, TProperty, PropertyIdentifierAttribute, Engine::MemberKind::Property> {
    using Base = MemberSelector<TContainer, TProperty, PropertyIdentifierAttribute, Engine::MemberKind::Property>;

public:
    const Engine::MemberInfo* Property() const { return Base::Resolve(); }

protected:
    PropertySelector() = default;
    explicit PropertySelector(std::string identifier) : Base(std::move(identifier)) {}
    PropertySelector(const PropertySelector&) = default;
    PropertySelector& operator=(const PropertySelector&) = default;
};

}  // namespace Vesk
