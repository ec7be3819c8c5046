#pragma once
// Member marks of the parameter graph, read through the reflection registry.
//
// - AutoBindAttribute (a node name) on a property of a container class: building the container
//   assigns the node of that name to the property.
// - InjectParameterAttribute (a node name, or none) on a field or property of any object:
//   BaseParameters::Inject fills the member. A member that currently holds an injection handler
//   (a ParameterSelector) is handed to the handler instead; the mark's name is then ignored.
// - DocAttribute (a name) and NoDoc: documentation marks; nothing reads them.
//
// All derive from Engine::Attribute, so a subclass of a mark counts as the mark.
#include <optional>
#include <string>
#include <utility>

#include "platform/runtime/Attribute.h"

namespace Vesk {

class AutoBindAttribute : public Engine::Attribute {
public:
    explicit AutoBindAttribute(std::string parameterName) : name(std::move(parameterName)) {}

    std::string name;
};

class InjectParameterAttribute : public Engine::Attribute {
public:
    InjectParameterAttribute() = default;
    explicit InjectParameterAttribute(std::string parameterName) : name(std::move(parameterName)) {}

    std::optional<std::string> name;
};

class DocAttribute : public Engine::Attribute {
public:
    explicit DocAttribute(std::string docName) : name(std::move(docName)) {}

    std::string name;
};

class NoDoc : public Engine::Attribute {};

}  // namespace Vesk
