#pragma once
// Reflection markers that tell the editor's inspector how to draw a serialised field or class.
// Their drawing is editor code: in the game they are data only. Header-only, so that marked
// classes keep their marks in a build without the developer tools.
#include <cstdint>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/runtime/Attribute.h"

class CompactAttribute : public Engine::Attribute {
public:
    std::optional<std::type_index> parentType;
    std::vector<std::string> fields;
};

class SecuredTypeAttribute : public Engine::Attribute {
public:
    bool showLabel = true;
    bool showExtraControl = false;
};

class IntDropdownAttribute : public Engine::Attribute {
public:
    IntDropdownAttribute(int minimum = 0, int maximum = 0) : min(minimum), max(maximum) {}
    int min;
    int max;
};

class FolderSelectorAttribute : public Engine::Attribute {
public:
    bool relative = true;
    float labelWith = -1.0f;
    bool fileSelect = false;
    bool showLabel = true;
    bool coloring = true;
};

class SortingLayerAttribute : public Engine::Attribute {};

class TypedObjectAttribute : public Engine::Attribute {
public:
    std::optional<std::type_index> type;
};

class GuidAttribute : public Engine::Attribute {};

class ReadOnlyAttribute : public Engine::Attribute {};

class BitMaskAttribute : public Engine::Attribute {
public:
    std::optional<std::type_index> enumType;
    std::string label;
    bool showValue = false;
    bool showControl = false;
    std::int64_t mask = 0;
    std::vector<std::string> Names;
    std::vector<int> Values;
};

class AutoAssignAttribute : public Engine::Attribute {
public:
    enum class Scope { Children = 0, Parent = 1, Global = 2 };
    AutoAssignAttribute(Scope where = Scope::Children, bool ignore = false) : scope(where), ignoreNonNull(ignore) {}
    Scope scope;
    bool ignoreNonNull;
};
