#pragma once
// BindableObjects: how data bindings see objects inside Engine::Any values.
//
// A binding walks member names from a data object: a provider's data is often the provider itself,
// and a member's value is often another object (a property returning World*, a field holding a
// Ref<World>). Any keeps only the exact type of what it holds, so the binding layer needs to know,
// per reference type, which class it points at and how to reach the object. Register<T>() teaches
// it T*, const T* and, for engine objects, Engine::Ref<T>; Box(object) registers T and boxes the
// pointer, which is how providers return themselves from GetData().
//
// Contract:
// - ObjectType(valueType): the pointed-at class of a registered reference type, else valueType
//   itself (a value of a registered class, such as a vector, is read in place).
// - IsNone(value): an empty Any, a null pointer or an absent (destroyed) Ref of a registered type.
// - InstanceOf(value): the object to read or write members on: null for none; the pointed-at
//   object for registered references (its dynamic type counts when T is polymorphic); for any other
//   value, the value's own storage inside `value`, which must outlive the returned pointer.
// - ReferenceText(value): for a registered reference, "" when none, else the object's own text
//   (an engine object's "name (Full.Type)", a ToString() member, else the type name); no value for
//   anything else.
// Registration is idempotent and thread-safe; entries live for the whole process.
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>

#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/runtime/Any.h"
#include "platform/runtime/Reflection.h"
#include "platform/runtime/TypeName.h"

class BindableObjects {
public:
    BindableObjects() = delete;

    struct Entry {
        std::type_index objectType = typeid(void);
        Engine::InstancePtr (*instance)(const Engine::Any&) = nullptr;
        std::string (*text)(const Engine::Any&) = nullptr;
    };

    template <class T>
    static void Register() {
        using U = std::remove_cv_t<T>;
        static_assert(std::is_class_v<U>, "only classes are reached through references");
        Add(typeid(U*), Entry{typeid(U), &PointerInstance<U>, &PointerText<U>});
        Add(typeid(const U*), Entry{typeid(U), &PointerInstance<const U>, &PointerText<const U>});
        if constexpr (std::is_base_of_v<Engine::Object, U>) {
            Add(typeid(Engine::Ref<U>), Entry{typeid(U), &RefInstance<U>, &RefText<U>});
        }
    }

    template <class T>
    static Engine::Any Box(T* object) {
        [[maybe_unused]] static const bool registered = (Register<std::remove_cv_t<T>>(), true);
        return Engine::Any(object);
    }

    static std::type_index ObjectType(std::type_index valueType);
    static bool IsReference(std::type_index valueType);
    static bool IsNone(const Engine::Any& value);
    static Engine::InstancePtr InstanceOf(const Engine::Any& value);
    static std::optional<std::string> ReferenceText(const Engine::Any& value);

private:
    static void Add(std::type_index referenceType, Entry entry);
    static const Entry* Find(std::type_index referenceType);

    template <class T>
    static Engine::InstancePtr PointerInstance(const Engine::Any& value) {
        return Engine::InstancePtr(value.Get<T*>());
    }
    template <class T>
    static Engine::InstancePtr RefInstance(const Engine::Any& value) {
        return Engine::InstancePtr(value.Get<Engine::Ref<T>>().Get());
    }

    template <class T>
    static std::string ObjectText(T* object) {
        if (!object) return {};
        if constexpr (std::is_base_of_v<Engine::Object, std::remove_cv_t<T>>) {
            return object->ToString();
        } else if constexpr (requires { { object->ToString() } -> std::convertible_to<std::string>; }) {
            return object->ToString();
        } else {
            return Engine::TypeName<std::remove_cv_t<T>>();
        }
    }
    template <class T>
    static std::string PointerText(const Engine::Any& value) {
        return ObjectText(value.Get<T*>());
    }
    template <class T>
    static std::string RefText(const Engine::Any& value) {
        return ObjectText(value.Get<Engine::Ref<T>>().Get());
    }
};
