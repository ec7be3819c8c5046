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
#include <string>
#include <utility>
#include <vector>

#include "foundation/IdentifierAttributes.h"
#include "foundation/ReflectionUtils.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/TypeName.h"

namespace Vesk {

template <class TContainer, class TProperty>
class PropertySelector {
public:
    virtual ~PropertySelector() = default;

    std::string name;

    const Engine::MemberInfo* Property() const {
        if (property) return property;
        for (const auto& [member, mark] : Pairs()) {
            if (mark->name.value_or(member->Name()) == name) {
                property = member;
                return property;
            }
        }
        Engine::Log::Error(Engine::Format("Property {0} not found in {1}", name, Engine::TypeName<TContainer>()));
        return nullptr;
    }

    // The identifiers of every marked property of TContainer, in member order.
    static std::vector<std::string> Identifiers() {
        std::vector<std::string> identifiers;
        for (const auto& [member, mark] : Pairs()) identifiers.push_back(mark->name.value_or(member->Name()));
        return identifiers;
    }

    virtual TProperty Value() const = 0;

protected:
    PropertySelector() = default;
    explicit PropertySelector(std::string identifier) : name(std::move(identifier)) {}
    PropertySelector(const PropertySelector&) = default;
    PropertySelector& operator=(const PropertySelector&) = default;

    TProperty ReadFrom(const TContainer* container) const {
        const Engine::MemberInfo* member = Property();
        if (!member || !container) return TProperty{};
        Engine::Any value = member->GetValue(Engine::InstancePtr(container));
        if (const TProperty* typed = value.TryGet<TProperty>()) return *typed;
        return TProperty{};
    }

private:
    static ReflectionUtils::Attributed<PropertyIdentifierAttribute> Pairs() {
        return ReflectionUtils::GetInstanceAttributedProperties<PropertyIdentifierAttribute>(typeid(TContainer));
    }

    mutable const Engine::MemberInfo* property = nullptr;
};

}  // namespace Vesk
