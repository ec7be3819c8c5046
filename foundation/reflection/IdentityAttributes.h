#pragma once
// Identity markers of data assets.
//
// - Tolvane::GUIDAttribute marks a text field holding a GUID; Generate() makes a new random one in
//   the standard lower-case 8-4-4-4-12 form. The identifiers are assigned when content is authored
//   and only read by the game (they key save records and selections).
// - Tolvane::NameIDAttribute marks a text field holding a name identifier; `callback` names a
//   method of the owner.
// - GUIDImplementation<T> / NameIDImplementation<T>: a getter and a setter of such a field for
//   objects of type T. Get and Set act only on an object that is a T (dynamic type) and only when
//   the getter or setter is given; otherwise Get gives none and Set does nothing.
#include <functional>
#include <optional>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <utility>

#include "platform/core/Object.h"
#include "platform/runtime/Attribute.h"

namespace Tolvane {

class GUIDAttribute : public Engine::Attribute {
public:
    static std::string Generate();
};

class NameIDAttribute : public Engine::Attribute {
public:
    NameIDAttribute() = default;
    explicit NameIDAttribute(std::string callbackName) : callback(std::move(callbackName)) {}

    std::string callback;
};

// The untyped base is GUIDImplementation<> (and NameIDImplementation<>); GUIDImplementation<T>
// is the accessor for objects of type T.
template <class T = void>
class GUIDImplementation;
template <class T = void>
class NameIDImplementation;

template <>
class GUIDImplementation<void> {
public:
    virtual ~GUIDImplementation() = default;
    virtual std::optional<std::string> Get(Engine::Object* o) const = 0;
    virtual void Set(Engine::Object* o, const std::string& s) const = 0;
    virtual std::type_index GetImplementerType() const = 0;
};

template <>
class NameIDImplementation<void> {
public:
    virtual ~NameIDImplementation() = default;
    virtual std::optional<std::string> Get(Engine::Object* o) const = 0;
    virtual void Set(Engine::Object* o, const std::string& s) const = 0;
    virtual std::type_index GetImplementerType() const = 0;
};

namespace Detail {

// The shared body of both per-type accessors.
template <class Base, class T>
class TypedIdAccess : public Base {
public:
    using Getter = std::function<std::string(T&)>;
    using Setter = std::function<void(T&, const std::string&)>;

    TypedIdAccess(Getter getter, Setter setter) : getter(std::move(getter)), setter(std::move(setter)) {}

    std::optional<std::string> Get(Engine::Object* o) const override {
        T* typed = dynamic_cast<T*>(o);
        if (!typed || !getter) return std::nullopt;
        return getter(*typed);
    }
    void Set(Engine::Object* o, const std::string& s) const override {
        T* typed = dynamic_cast<T*>(o);
        if (typed && setter) setter(*typed, s);
    }
    std::type_index GetImplementerType() const override { return typeid(T); }

private:
    Getter getter;
    Setter setter;
};

}  // namespace Detail

template <class T>
class GUIDImplementation : public Detail::TypedIdAccess<GUIDImplementation<>, T> {
public:
    using Detail::TypedIdAccess<GUIDImplementation<>, T>::TypedIdAccess;
};

template <class T>
class NameIDImplementation : public Detail::TypedIdAccess<NameIDImplementation<>, T> {
public:
    using Detail::TypedIdAccess<NameIDImplementation<>, T>::TypedIdAccess;
};

}  // namespace Tolvane
