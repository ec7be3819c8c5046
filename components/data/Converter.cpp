/*
 * Turns a value into the kind selected by `type`: the switch hands booleans, numbers and arrays to
 * one shared DataConverter, while text, engine objects and the unchanged case are settled here. An
 * absent result is an empty Any.
 */
#include "components/data/Converter.h"

#include "foundation/binding/BindableObjects.h"
#include "foundation/binding/DataConverter.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace Tolvane::DataArchitecture {

namespace {

// Engine objects travel as Ref<Object> (what ObjectValue and an empty ReflectionTarget path give)
// or as a plain Object pointer; scene objects are accepted as either too.
Engine::Any AsEngineObject(const Engine::Any& from) {
    Engine::Object* object = nullptr;
    // The first holder type that matches decides: an empty Ref<Object> leaves `object` null and
    // the later forms are not tried.
    if (const auto* ref = from.TryGet<Engine::Ref<Engine::Object>>()) object = ref->Get();
    else if (const auto* ptr = from.TryGet<Engine::Object*>()) object = *ptr;
    else if (const auto* so = from.TryGet<Engine::Ref<Engine::SceneObject>>()) object = so->Get();
    else if (const auto* sop = from.TryGet<Engine::SceneObject*>()) object = *sop;
    // IsAlive is checked as well as null, so an object already destroyed at this point gives an
    // empty Any.
    if (!object || !object->IsAlive()) return {};
    return Engine::Any(Engine::Ref<Engine::Object>(object));
}

}  // namespace

Engine::Any Converter::Convert(const Engine::Any& from) const {
    static const DataConverter rules;
    switch (type) {
        case Type::Bool: return rules.Convert(from, DataConverter::Type::Bool);
        case Type::NotBool: return rules.Convert(from, DataConverter::Type::NotBool);
        case Type::Int: return rules.Convert(from, DataConverter::Type::Int);
        case Type::Long: return rules.Convert(from, DataConverter::Type::Long);
        case Type::Float: return rules.Convert(from, DataConverter::Type::Float);
        case Type::Double: return rules.Convert(from, DataConverter::Type::Double);
        case Type::String:
            // Tested before TextOf, so that an absent value stays absent instead of turning into
            // text.
            if (!from.HasValue() || BindableObjects::IsNone(from)) return {};
            return Engine::Any(DataConverter::TextOf(from));
        case Type::Object: return AsEngineObject(from);
        case Type::Array: return rules.Convert(from, DataConverter::Type::Objects);
        case Type::None: break;
    }
    // Reached by None and by a number without an enumerator, such as 5 cast to Type.
    return from;
}

}  // namespace Tolvane::DataArchitecture
