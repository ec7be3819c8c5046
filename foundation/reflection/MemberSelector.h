#pragma once
// Vesk::MemberSelector<TContainer, TProperty, TMark, Kind>: what PropertySelector and
// FieldSelector share, a serialised reference, by identifier, to one instance member of kind Kind
// of a container class marked with TMark. A concrete selector knows the container instance and
// reads the member from it in Value().
//
// Resolution (Resolve()): the cached member when there is one; else the first instance member of
// TContainer, in member order, whose mark's identifier equals `name` exactly, which is cached.
// When none matches, the error "Property {name} not found in {full name of TContainer}" is written
// (fields and properties alike) and nothing is cached, so each later read searches (and logs)
// again. ReadFrom(container) gives the member's value when it is resolved, the container is
// present and the value is exactly a TProperty; otherwise a value-initialised TProperty (null for
// pointers and references to objects). An unresolved selector thus reads as none and never crashes.
#include <string>
#include <utility>
#include <vector>

#include "foundation/reflection/ReflectionUtils.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Reflection.h"
#include "platform/runtime/TypeName.h"

namespace Vesk {

template <class TContainer, class TProperty, class TMark, Engine::MemberKind Kind>
class MemberSelector {
    static_assert(Kind == Engine::MemberKind::Field || Kind == Engine::MemberKind::Property,
                  "a selector chooses a field or a property");

public:
    virtual ~MemberSelector() = default;

    std::string name;

    // The identifiers of every marked member of TContainer, in member order.
    static std::vector<std::string> Identifiers() {
        std::vector<std::string> identifiers;
        for (const auto& [member, mark] : Pairs()) identifiers.push_back(mark->name.value_or(member->Name()));
        return identifiers;
    }

    virtual TProperty Value() const = 0;

protected:
    MemberSelector() = default;
    explicit MemberSelector(std::string identifier) : name(std::move(identifier)) {}
    MemberSelector(const MemberSelector&) = default;
    MemberSelector& operator=(const MemberSelector&) = default;

    const Engine::MemberInfo* Resolve() const {
        if (resolved) return resolved;
        resolved = ReflectionUtils::FindInstanceMemberMarked<TMark>(
            typeid(TContainer), Kind, [this](const Engine::MemberInfo& member, const TMark& mark) {
                return (mark.name ? *mark.name : member.Name()) == name;
            });
        if (resolved) return resolved;
        Engine::Log::Error(Engine::Format("Property {0} not found in {1}", name, Engine::TypeName<TContainer>()));
        return nullptr;
    }

    TProperty ReadFrom(const TContainer* container) const {
        const Engine::MemberInfo* member = Resolve();
        if (!member || !container) return TProperty{};
        Engine::Any value = member->GetValue(Engine::InstancePtr(container));
        if (const TProperty* typed = value.TryGet<TProperty>()) return *typed;
        return TProperty{};
    }

private:
    static ReflectionUtils::Attributed<TMark> Pairs() {
        if constexpr (Kind == Engine::MemberKind::Field) {
            return ReflectionUtils::GetInstanceAttributedFields<TMark>(typeid(TContainer));
        } else {
            return ReflectionUtils::GetInstanceAttributedProperties<TMark>(typeid(TContainer));
        }
    }

    mutable const Engine::MemberInfo* resolved = nullptr;
};

}  // namespace Vesk
