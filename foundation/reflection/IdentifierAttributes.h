#pragma once
// Marks that tell which members of a container class a selector may choose: a property marked
// with Vesk::PropertyIdentifierAttribute, a field marked with FieldIdentifierAttribute. The
// identifier of a marked member is the mark's `name` when present, else the member's own name; a
// member whose mark carries a name is chosen only by that name. Subclasses of the marks count as
// the marks (they derive from Engine::Attribute).
#include <optional>
#include <string>
#include <utility>

#include "platform/runtime/Attribute.h"

namespace Vesk {

class PropertyIdentifierAttribute : public Engine::Attribute {
public:
    PropertyIdentifierAttribute() = default;
    explicit PropertyIdentifierAttribute(std::string identifier) : name(std::move(identifier)) {}

    std::optional<std::string> name;
};

}  // namespace Vesk

class FieldIdentifierAttribute : public Engine::Attribute {
public:
    FieldIdentifierAttribute() = default;
    explicit FieldIdentifierAttribute(std::string identifier) : name(std::move(identifier)) {}

    std::optional<std::string> name;
};
