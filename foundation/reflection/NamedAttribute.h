#pragma once
// Markers that attach a key to a member: NamedAttribute with its `name`, and two kinds of it that
// add nothing: CFKeyAttribute (a remote-configuration key) and ConfigurableAttribute.
#include <string>
#include <utility>

#include "platform/runtime/Attribute.h"

class NamedAttribute : public Engine::Attribute {
public:
    explicit NamedAttribute(std::string key) : name(std::move(key)) {}

    std::string name;
};

class CFKeyAttribute : public NamedAttribute {
public:
    using NamedAttribute::NamedAttribute;
};

class ConfigurableAttribute : public NamedAttribute {
public:
    using NamedAttribute::NamedAttribute;
};
