/*
 * Builds a lasting map from interfaces to the component classes that implement them, and finds
 * live components of a given type. The map comes from two passes over the reflection registry: the
 * first gathers the declared interfaces, the second matches classes against them, using the name
 * filter and the base-chain test. ComponentTypesOf builds the map on first use, while
 * FindComponentsOfType scans the scenes afresh on every call.
 */
#include "foundation/scene/InterfaceHelper.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

#include "platform/core/Behaviour.h"
#include "platform/runtime/Reflection.h"

namespace {

bool IsComponentClass(const Engine::ClassInfo& info) {
    const Engine::ClassInfo* current = &info;
    while (current) {
        const auto base = current->BaseType();
        if (!base) return false;
        // The base's type is compared before its ClassInfo is fetched, so the chain is recognised
        // even where the engine class itself has no ClassInfo.
        if (*base == typeid(Engine::Component) || *base == typeid(Engine::Behaviour)) return true;
        current = current->Base();
    }
    return false;
}

std::string Lower(std::string text) {
    // tolower is undefined for most negative values, hence the unsigned char parameter.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

}  // namespace

bool InterfaceHelper::IsExcludedInterfaceName(const std::string& fullName) {
    static constexpr std::array<std::string_view, 15> excluded = {
        "system.", "editor", "log.", "debug", "json", "test", "serializ", "logging",
        // The engine layer, the language's library and the outside libraries we build on.
        "engine.", "std.", "__gnu", "boost.", "fmt.", "nlohmann.", "glm.",
    };
    const std::string lower = Lower(fullName);
    // A word counts anywhere in the name, not just at the start: Game.ILatestScore holds "test"
    // and is left out.
    return std::any_of(excluded.begin(), excluded.end(),
                       [&](std::string_view word) { return lower.find(word) != std::string::npos; });
}

const InterfaceHelper::Mapping& InterfaceHelper::InterfaceToComponentMapping() {
    static const Mapping mapping = [] {
        Mapping built;
        const std::vector<const Engine::ClassInfo*> allTypes = Engine::Reflection::AllClasses();
        std::vector<std::type_index> interfaces;
        for (const Engine::ClassInfo* info : allTypes) {
            for (std::type_index declared : info->DeclaredInterfaces()) {
                if (std::find(interfaces.begin(), interfaces.end(), declared) == interfaces.end()) {
                    interfaces.push_back(declared);
                }
            }
        }
        for (std::type_index interfaceType : interfaces) {
            if (IsExcludedInterfaceName(Engine::TypeNameOf(interfaceType))) continue;
            // Indexing creates the entry before any class is tested, which is how an interface
            // without implementers still gets its empty list.
            std::vector<std::type_index>& implementers = built[interfaceType];
            for (const Engine::ClassInfo* info : allTypes) {
                const bool isInterface =
                    std::find(interfaces.begin(), interfaces.end(), info->Type()) != interfaces.end();
                if (isInterface || info->Type() == interfaceType) continue;
                if (!info->IsAssignableTo(interfaceType) || !IsComponentClass(*info)) continue;
                if (std::find(implementers.begin(), implementers.end(), info->Type()) == implementers.end()) {
                    implementers.push_back(info->Type());
                }
            }
        }
        return built;
    }();
    return mapping;
}

// The pointer leads into the static map, which does not change once built, so it stays valid. Null
// means the interface was excluded or never declared.
const std::vector<std::type_index>* InterfaceHelper::ComponentTypesOf(std::type_index interfaceType) {
    const Mapping& mapping = InterfaceToComponentMapping();
    auto found = mapping.find(interfaceType);
    return found == mapping.end() ? nullptr : &found->second;
}

std::vector<Engine::Component*> InterfaceHelper::FindComponentsOfType(std::type_index type, bool firstOnly) {
    std::vector<Engine::Component*> found;
    for (Engine::Component* component : Engine::Object::FindObjectsOfType<Engine::Component>(false)) {
        const Engine::ClassInfo* info = Engine::Reflection::TypeOf(Engine::InstancePtr(component));
        // A component whose class has no reflection entry is passed over, even if it does
        // implement the type.
        if (!info || !info->IsAssignableTo(type)) continue;
        found.push_back(component);
        if (firstOnly) break;
    }
    return found;
}
