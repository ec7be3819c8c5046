#pragma once
// InterfaceHelper: the components in the loaded scenes that implement a given interface.
//
// The map from interface to implementing component types is built once per process, on first use,
// from the reflection registry: an interface is a type that some registered class declares with
// Implements<I>(); a component type is a registered class whose registered base chain reaches an
// engine component class (a component registers Base<Engine::Behaviour>() or Base<Engine::Component>(),
// or the nearest base it has registered). Interfaces whose lower-cased full name contains one of
// the excluded words (the engine's, the language library's and outside libraries' namespaces, and
// "system.", "editor", "log.", "debug", "json", "test", "serializ", "logging") are left out, so
// only the game's own interfaces remain. For each interface the implementing component types are
// listed in the registry's order, without duplicates; an empty list is stored too. Registrations
// made after the first use are not seen.
//
// FindObjects<T>(firstOnly):
// - no stored component type for T: the error "No descendants found for type <full name of T>" and
//   an empty list;
// - else, per stored type in order: the active components of that type (with firstOnly only the
//   first one found, so the result holds at most one per type, not one in all); a component that is
//   not a T after all is reported as "Unable to cast '<its type>' to '<T>'" and left out.
// Main thread only.
#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/TypeName.h"

class InterfaceHelper {
public:
    InterfaceHelper() = delete;

    template <class T>
    static std::vector<T*> FindObjects(bool firstOnly = false) {
        std::vector<T*> result;
        const std::vector<std::type_index>* types = ComponentTypesOf(typeid(T));
        if (!types || types->empty()) {
            Engine::Log::Error("No descendants found for type " + Engine::TypeName<T>());
            return result;
        }
        for (std::type_index type : *types) {
            for (Engine::Component* component : FindComponentsOfType(type, firstOnly)) {
                if (T* typed = dynamic_cast<T*>(component)) {
                    result.push_back(typed);
                } else {
                    Engine::Log::Error("Unable to cast '" + component->TypeFullName() + "' to '" +
                                       Engine::TypeName<T>() + "'");
                }
            }
        }
        return result;
    }

    // The first object that the first-only search gives, or null.
    template <class T>
    static T* FindObject() {
        std::vector<T*> found = FindObjects<T>(true);
        return found.empty() ? nullptr : found.front();
    }

    // The components of one scene object that implement T, in component order.
    template <class T>
    static std::vector<T*> GetInterfaceComponents(const Engine::SceneObject& object) {
        return object.GetComponents<T>();
    }
    template <class T>
    static T* GetInterfaceComponent(const Engine::SceneObject& object) {
        return object.GetComponent<T>();
    }

    // The component types stored for T (empty when none).
    template <class T>
    static std::vector<std::type_index> GetTypesInheritedFromInterface() {
        const std::vector<std::type_index>* types = ComponentTypesOf(typeid(T));
        return types ? *types : std::vector<std::type_index>{};
    }

    // Whether an interface's full name is left out of the map.
    static bool IsExcludedInterfaceName(const std::string& fullName);

private:
    using Mapping = std::unordered_map<std::type_index, std::vector<std::type_index>>;

    static const Mapping& InterfaceToComponentMapping();
    static const std::vector<std::type_index>* ComponentTypesOf(std::type_index interfaceType);
    static std::vector<Engine::Component*> FindComponentsOfType(std::type_index type, bool firstOnly);
};
