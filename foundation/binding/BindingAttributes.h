#pragma once
// Markers of the data-binding members, for the editor's member pickers; the game attaches them in
// its reflection blocks and never reacts to them.
//
// - MemberSelectorAttribute: the picker shown for a member reference (a binding target's member, a
//   formatter's target, a locale token): the value type the member should return and the parameter
//   type a method should take (none for any), and the picker's label width.
// - ProviderMemberSelectorAttribute: the same picker over the data of a provider.
// - BindingFlagsAttribute: a change mask edited as the provider's filter names.
// - BinderValueAttribute: a value edited for a binding (no member carries it).
// - IDataFormatter: a formatting hook that nothing implements or calls; kept so that editor
//   tooling keeps its shape.
#include <optional>
#include <string>
#include <typeindex>

#include "platform/runtime/Any.h"
#include "platform/runtime/Attribute.h"

class MemberSelectorAttribute : public Engine::Attribute {
public:
    MemberSelectorAttribute() = default;
    explicit MemberSelectorAttribute(std::optional<std::type_index> returnType,
                                     std::optional<std::type_index> parameterType = std::nullopt, int labelWidth = 0)
        : returnType(returnType), parameterType(parameterType), labelWidth(labelWidth) {}

    std::optional<std::type_index> returnType;
    std::optional<std::type_index> parameterType;
    int labelWidth = 0;
};

class ProviderMemberSelectorAttribute : public MemberSelectorAttribute {
public:
    using MemberSelectorAttribute::MemberSelectorAttribute;
};

class BindingFlagsAttribute : public Engine::Attribute {};

class BinderValueAttribute : public Engine::Attribute {};

class IDataFormatter {
public:
    virtual ~IDataFormatter() = default;
    virtual bool Format(const Engine::Any& data, std::string& formatted) = 0;
};
