#pragma once
// FieldSelector<TContainer, TProperty>: the field form of Vesk::PropertySelector (PropertySelector.h):
// a serialised identifier of one field of TContainer marked with FieldIdentifierAttribute, resolved
// once and cached; no match writes "Property {name} not found in {full name of TContainer}" (the
// same text as the property form) and reads as none.
#include <string>
#include <utility>
#include <vector>

#include "foundation/IdentifierAttributes.h"
#include "foundation/ReflectionUtils.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/TypeName.h"

template <class TContainer, class TProperty>
class FieldSelector {
public:
    virtual ~FieldSelector() = default;

    std::string name;

    const Engine::MemberInfo* Field() const {
        if (_field) return _field;
        for (const auto& [member, mark] : Pairs()) {
            if (mark->name.value_or(member->Name()) == name) {
                _field = member;
                return _field;
            }
        }
        Engine::Log::Error(Engine::Format("Property {0} not found in {1}", name, Engine::TypeName<TContainer>()));
        return nullptr;
    }

    static std::vector<std::string> Identifiers() {
        std::vector<std::string> identifiers;
        for (const auto& [member, mark] : Pairs()) identifiers.push_back(mark->name.value_or(member->Name()));
        return identifiers;
    }

    virtual TProperty Value() const = 0;

protected:
    FieldSelector() = default;
    explicit FieldSelector(std::string identifier) : name(std::move(identifier)) {}
    FieldSelector(const FieldSelector&) = default;
    FieldSelector& operator=(const FieldSelector&) = default;

    TProperty ReadFrom(const TContainer* container) const {
        const Engine::MemberInfo* member = Field();
        if (!member || !container) return TProperty{};
        Engine::Any value = member->GetValue(Engine::InstancePtr(container));
        if (const TProperty* typed = value.TryGet<TProperty>()) return *typed;
        return TProperty{};
    }

private:
    static ReflectionUtils::Attributed<FieldIdentifierAttribute> Pairs() {
        return ReflectionUtils::GetInstanceAttributedFields<FieldIdentifierAttribute>(typeid(TContainer));
    }

    mutable const Engine::MemberInfo* _field = nullptr;
};
