#pragma once
// What a header needs of reflection without the registry (platform/runtime/Reflection.h): the base
// of attribute-like marker types, which are also found as one of their bases, and the access grant
// of a class whose private members are registered. Marker headers include this alone, so that
// their many users do not compile the registry's templates.
namespace Engine {

// Base for attribute-like marker types that should also be found as one of their bases.
class Attribute {
public:
    virtual ~Attribute() = default;
};

template <class C>
struct ReflectionRegistrar;

}  // namespace Engine

// Inside a class whose private members are registered.
#define ENGINE_REFLECTION_FRIEND \
    template <class>             \
    friend struct ::Engine::ReflectionRegistrar
