#pragma once
// AutoAssignFields: fills the members of `component` that carry an AutoAssignAttribute, once when
// created (Assign). For every registered field and then property of the component's class, marked
// and writable, whose type is a component reference (Engine::Ref<T> registered with
// RegisterAutoAssignType<T>): skipped when ignoreNonNull is set and it already holds an object;
// otherwise looked up by scope (Global: the first T of the loaded scenes; Parent: on the
// component's object or its nearest parent; Children: on the object or below it, inactive ones
// included) and written, also when nothing was found.
#include <functional>
#include <typeindex>

#include "devtools/buildprep/InspectorAttributes.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/runtime/Any.h"

class AutoAssignFields : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Component> component;

    void Assign();

    // How a reference type is looked up and boxed; registered once per component type.
    struct Lookup {
        std::function<Engine::Any(Engine::Component& from, AutoAssignAttribute::Scope scope)> find;
        std::function<bool(const Engine::Any& value)> holdsObject;
    };
    template <class T>
    static void RegisterAutoAssignType() {
        Register(typeid(Engine::Ref<T>),
                 Lookup{[](Engine::Component& from, AutoAssignAttribute::Scope scope) {
                            T* found = nullptr;
                            switch (scope) {
                                case AutoAssignAttribute::Scope::Global: found = FindObjectOfType<T>(); break;
                                case AutoAssignAttribute::Scope::Parent:
                                    found = from.GetComponentInParent<T>(true);
                                    break;
                                case AutoAssignAttribute::Scope::Children:
                                    found = from.GetComponentInChildren<T>(true);
                                    break;
                            }
                            return Engine::Any(Engine::Ref<T>(found));
                        },
                        [](const Engine::Any& value) {
                            const auto* ref = value.TryGet<Engine::Ref<T>>();
                            return ref && static_cast<bool>(*ref);
                        }});
    }

protected:
    void Awake() override { Assign(); }

private:
    static void Register(std::type_index type, Lookup lookup);
};
