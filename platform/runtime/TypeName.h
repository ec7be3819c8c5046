#pragma once
// Names of C++ types as the game writes them in log tags and object texts.
//
// The full name is the namespace path joined by dots and then the type: `Vesk::World` is
// "Vesk.World", a type in the global namespace is just its name ("Localizer"), a nested class is
// "Outer.Inner". Template instances read "Name<Arg1, Arg2>" with each argument written the same
// way ("Tolvane.SingletonMono<Vesk.World>"). Names are derived from the compiler's demangled name;
// inline library namespaces (std::__cxx11) and anonymous namespaces are left out, and std::string
// reads "std.string". A type whose name must read differently registers an override once
// (RegisterTypeName) and every later query of that type returns it. Overrides apply to the type
// itself: a template instance built from it keeps the derived spelling of its arguments.
//
// The short name is the full name without its namespace or enclosing class: "World",
// "SingletonMono<Vesk.World>" (arguments keep their full names).
//
// All functions are thread-safe; lookups are cached, so calling them on hot paths is cheap.
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>

namespace Engine {

// The full dotted name of a runtime type.
std::string TypeNameOf(std::type_index type);

// The full name without namespace or enclosing class.
std::string ShortTypeNameOf(std::type_index type);

// Replaces the derived name of `type` with `fullName` (full dotted form). Registering the same
// type again replaces the earlier override.
void RegisterTypeName(std::type_index type, std::string fullName);

// Turns a demangled C++ type name ("Vesk::World", "ns::T<int, a::B>") into the dotted form.
// Exposed so that the conversion can be checked on its own.
std::string DottedTypeName(std::string_view demangled);

// The last path component of a full dotted name, ignoring dots inside template arguments.
std::string_view ShortNameOf(std::string_view fullName);

template <class T>
std::string TypeName() {
    return TypeNameOf(std::type_index(typeid(T)));
}

template <class T>
std::string ShortTypeName() {
    return ShortTypeNameOf(std::type_index(typeid(T)));
}

}  // namespace Engine
