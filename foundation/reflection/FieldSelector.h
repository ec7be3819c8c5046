#pragma once
// FieldSelector<TContainer, TProperty>: the field form of Vesk::PropertySelector (PropertySelector.h):
// a serialised identifier of one field of TContainer marked with FieldIdentifierAttribute, resolved
// once and cached; no match writes "Property {name} not found in {full name of TContainer}" (the
// same text as the property form) and reads as none. The resolution itself is Vesk::MemberSelector's.
#include <string>
#include <utility>

#include "foundation/reflection/IdentifierAttributes.h"
#include "foundation/reflection/MemberSelector.h"

template <class TContainer, class TProperty>
class FieldSelector
    : public Vesk::MemberSelector<TContainer, TProperty, FieldIdentifierAttribute, Engine::MemberKind::Field> {
    using Base = Vesk::MemberSelector<TContainer, TProperty, FieldIdentifierAttribute, Engine::MemberKind::Field>;

public:
    const Engine::MemberInfo* Field() const { return Base::Resolve(); }

protected:
    FieldSelector() = default;
    explicit FieldSelector(std::string identifier) : Base(std::move(identifier)) {}
    FieldSelector(const FieldSelector&) = default;
    FieldSelector& operator=(const FieldSelector&) = default;
};
