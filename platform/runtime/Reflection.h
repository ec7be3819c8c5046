#pragma once
// The runtime reflection registry: per class, its fields, properties and methods by name, their
// value types and attribute-like markers, with reading, writing and invoking through Engine::Any.
//
// Bindings that name a member in content (a widget's text, a provider's field), injection by
// marked members, tool menus built from marked methods and "which types implement this interface"
// all need to find members at run time; C++ has no such facility, so each class that takes part
// writes a short registration next to its definition, in its .cpp:
//
//     ENGINE_REFLECT(Vesk::World) {
//         reflect.Base<Vesk::WorldBase>();
//         reflect.Implements<IDataProvider>();
//         ENGINE_FIELD(money).Private().Mark(InjectParameterAttribute{"Money"});
//         ENGINE_PROPERTY(Level, SetLevel);
//         ENGINE_METHOD(Reset);
//         reflect.Field("displayName", &Vesk::World::name_);  // a name of its own: the long form
//         reflect.Factory();
//     }
//
// The block must stand at global scope, in the .cpp that defines the class's other members.
// Classes that register private members grant access with ENGINE_REFLECTION_FRIEND inside the
// class. The block only describes the class: it joins the registry when its folder's registration
// function registers it (ENGINE_REGISTER, platform/runtime/Registration.h), which the program calls
// at start. Nothing runs during static initialisation, which would be lost with every translation
// unit that the linker leaves out of a static library.
//
// Contract:
// - Members are listed in registration (declaration) order: the class's own members first, then
//   those inherited from its registered base, recursively. Inherited private members and
//   inherited static members are not part of a class's member list (as a runtime's reflection over
//   instance and non-public members reports them); DeclaredMembers() of each class still has them.
// - Methods take zero or one argument and return anything (void gives an empty Any). Fields and
//   properties have the value type of the member; a method's value type is its return type.
// - Values cross as Any of exactly the member's type: no conversion is made. A wrong type, a
//   read-only member, a const target for a write, a target object of an unrelated type or a
//   missing argument throws ReflectionError naming the member and the types; nothing is changed.
// - Exceptions thrown by the member itself (a property setter, a method) reach the caller.
// - Markers are values of any copyable type. FindMarker<M>() matches a marker of type M exactly,
//   or a marker derived from M when M derives from Engine::Attribute (a subclass of an attribute
//   counts as that attribute).
// - A type is registered once; registering it again is a programming error (std::logic_error).
//   Bases and interfaces are named by type and resolved on each query, so registrations in
//   different source files may run in any order.
// - Thread-safe: registration and queries may come from any thread; ClassInfo and MemberInfo
//   objects live for the whole process.
#include <concepts>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/runtime/Any.h"
#include "platform/runtime/Attribute.h"
#include "platform/runtime/TypeName.h"

namespace Engine {

class ReflectionError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

enum class MemberKind { Field, Property, Method };
enum class MemberAccess { Public, Protected, Private };

// One marker on a member: a value of its own type.
class Marker {
public:
    template <class T>
    explicit Marker(T value) : value_(std::move(value)) {
        if constexpr (std::is_base_of_v<Attribute, T>) {
            asAttribute_ = [](const Any& any) -> const Attribute* { return any.TryGet<T>(); };
        }
    }

    std::type_index Type() const { return value_.Type(); }
    const Any& Value() const { return value_; }

    template <class M>
    const M* As() const {
        if (const M* exact = value_.TryGet<M>()) return exact;
        if constexpr (std::is_base_of_v<Attribute, M>) {
            if (asAttribute_) return dynamic_cast<const M*>(asAttribute_(value_));
        }
        return nullptr;
    }

private:
    Any value_;
    const Attribute* (*asAttribute_)(const Any&) = nullptr;
};

// A pointer to an object for member access, with the type it is known by. Made from a typed
// pointer, it also records the object's dynamic type when the type is polymorphic, so that members
// of the most derived registered class are reachable.
class InstancePtr {
public:
    InstancePtr() = default;
    InstancePtr(std::nullptr_t) {}

    template <class T>
        requires(!std::is_void_v<T>)
    InstancePtr(T* object) : static_(const_cast<std::remove_const_t<T>*>(object)),
                             staticType_(typeid(T)), readOnly_(std::is_const_v<T>) {
        if constexpr (std::is_polymorphic_v<T>) {
            if (object) {
                dynamic_ = const_cast<void*>(dynamic_cast<const void*>(object));
                dynamicType_ = typeid(*object);
            }
        }
    }

    // An untyped pointer, declared to point at an object of exactly `type`.
    InstancePtr(void* object, std::type_index type, bool readOnly = false)
        : static_(object), staticType_(type), readOnly_(readOnly) {}

    bool IsNull() const { return static_ == nullptr; }
    bool IsReadOnly() const { return readOnly_; }
    void* StaticPointer() const { return static_; }
    std::type_index StaticType() const { return staticType_; }
    void* DynamicPointer() const { return dynamic_; }
    std::type_index DynamicType() const { return dynamicType_; }

private:
    void* static_ = nullptr;
    std::type_index staticType_ = typeid(void);
    bool readOnly_ = false;
    void* dynamic_ = nullptr;
    std::type_index dynamicType_ = typeid(void);
};

class ClassInfo;

class MemberInfo {
public:
    using Getter = std::function<Any(void*)>;
    using Setter = std::function<void(const MemberInfo&, void*, const Any&)>;
    using Invoker = std::function<Any(const MemberInfo&, void*, const Any*)>;

    MemberKind Kind() const { return kind_; }
    bool IsField() const { return kind_ == MemberKind::Field; }
    bool IsProperty() const { return kind_ == MemberKind::Property; }
    bool IsMethod() const { return kind_ == MemberKind::Method; }
    const std::string& Name() const { return name_; }

    // Field or property type, or a method's return type (typeid(void) for none).
    std::type_index ValueType() const { return valueType_; }
    std::string ValueTypeName() const { return TypeNameOf(valueType_); }
    // A method's parameter; empty for fields, properties and methods without one.
    std::optional<std::type_index> ParameterType() const { return parameterType_; }
    std::size_t ParameterCount() const { return parameterType_ ? 1 : 0; }

    bool IsStatic() const { return static_; }
    MemberAccess Access() const { return access_; }
    std::type_index DeclaringType() const { return declaringType_; }
    const ClassInfo& DeclaringClass() const;
    // "Full.Type.member", for messages.
    std::string QualifiedName() const;

    // Fields and properties with a getter can be read; fields and properties with a setter
    // can be written (a const field cannot).
    bool CanRead() const { return static_cast<bool>(getter_); }
    bool CanWrite() const { return static_cast<bool>(setter_); }
    // A method can be called on a read-only (const) target only when it is a const member.
    bool IsConstMethod() const { return constMethod_; }

    const std::vector<Marker>& Markers() const { return markers_; }
    template <class M>
    const M* FindMarker() const {
        for (const auto& marker : markers_) {
            if (const M* found = marker.As<M>()) return found;
        }
        return nullptr;
    }
    template <class M>
    bool HasMarker() const {
        return FindMarker<M>() != nullptr;
    }

    // Static members ignore the target (it may be null).
    Any GetValue(const InstancePtr& target) const;
    void SetValue(const InstancePtr& target, const Any& value) const;
    Any Invoke(const InstancePtr& target) const;
    Any Invoke(const InstancePtr& target, const Any& argument) const;

private:
    template <class C>
    friend class ClassBuilder;
    template <class C>
    friend class MemberBuilder;

    void* Resolve(const InstancePtr& target, bool forWrite) const;
    Any Call(const InstancePtr& target, const Any* argument) const;

    MemberKind kind_ = MemberKind::Field;
    std::string name_;
    std::type_index valueType_ = typeid(void);
    std::optional<std::type_index> parameterType_;
    bool static_ = false;
    bool constMethod_ = false;
    MemberAccess access_ = MemberAccess::Public;
    std::type_index declaringType_ = typeid(void);
    std::vector<Marker> markers_;
    Getter getter_;
    Setter setter_;
    Invoker invoker_;
};

class ClassInfo {
public:
    std::type_index Type() const { return type_; }
    std::string FullName() const { return TypeNameOf(type_); }
    std::string ShortName() const { return ShortTypeNameOf(type_); }

    // The registered base class, or null when none was declared (or it is not registered).
    const ClassInfo* Base() const;
    std::optional<std::type_index> BaseType() const { return base_ ? std::optional(base_->type) : std::nullopt; }
    // Interfaces declared by this class itself.
    std::vector<std::type_index> DeclaredInterfaces() const;

    const std::vector<MemberInfo>& DeclaredMembers() const { return members_; }
    // Own members first, then inherited ones (see the header comment).
    std::vector<const MemberInfo*> Members() const;
    std::vector<const MemberInfo*> Members(MemberKind kind) const;
    std::vector<const MemberInfo*> Fields() const { return Members(MemberKind::Field); }
    std::vector<const MemberInfo*> Properties() const { return Members(MemberKind::Property); }
    std::vector<const MemberInfo*> Methods() const { return Members(MemberKind::Method); }

    // The first member of that name (and kind) in member order, or null.
    const MemberInfo* FindMember(std::string_view name) const;
    const MemberInfo* FindMember(std::string_view name, MemberKind kind) const;
    const MemberInfo* FindField(std::string_view name) const { return FindMember(name, MemberKind::Field); }
    const MemberInfo* FindProperty(std::string_view name) const { return FindMember(name, MemberKind::Property); }
    const MemberInfo* FindMethod(std::string_view name) const { return FindMember(name, MemberKind::Method); }

    // This type itself, a registered base (transitively), or an interface declared by either.
    bool IsAssignableTo(std::type_index other) const;
    template <class T>
    bool IsAssignableTo() const {
        return IsAssignableTo(typeid(T));
    }

    bool CanCreate() const { return static_cast<bool>(create_); }
    // A new default instance seen as B (this type or one it is assignable to). Throws
    // ReflectionError when the class has no factory or is not a B, or when B lacks the virtual
    // destructor that deleting a derived object through it needs.
    template <class B>
    std::unique_ptr<B> Create() const {
        void* adjusted = CreateAs(typeid(B), std::has_virtual_destructor_v<B>);
        return std::unique_ptr<B>(static_cast<B*>(adjusted));
    }

    // Converts a pointer to an object of this class into a pointer to its subobject of type
    // `target` (a registered base or interface, or the class itself); null when unrelated.
    void* Upcast(void* object, std::type_index target) const;

private:
    template <class C>
    friend class ClassBuilder;
    friend class MemberInfo;

    struct Link {
        std::type_index type;
        void* (*upcast)(void*);
    };

    void* CreateAs(std::type_index target, bool targetHasVirtualDestructor) const;

    std::type_index type_ = typeid(void);
    std::optional<Link> base_;
    std::vector<Link> interfaces_;
    std::vector<MemberInfo> members_;
    void* (*create_)() = nullptr;
};

namespace Reflection {

// Stores a finished class description; throws std::logic_error when the type is already there.
const ClassInfo& Add(std::unique_ptr<ClassInfo> info);

const ClassInfo* Find(std::type_index type);
template <class T>
const ClassInfo* Find() {
    return Find(typeid(T));
}
// By full dotted name ("Vesk.World").
const ClassInfo* FindByName(std::string_view fullName);
// The most derived registered class that the pointer is known by (its dynamic type when that is
// registered, else its static type), or null.
const ClassInfo* TypeOf(const InstancePtr& object);

// Adds the class that its ENGINE_REFLECT block describes; throws std::logic_error when the type is
// already there. The class must be complete where this is called.
template <class C>
const ClassInfo& Register();

// Every registered class, ordered by full name.
std::vector<const ClassInfo*> AllClasses();
// Registered classes that are assignable to `interfaceType` (not counting the type itself),
// ordered by full name.
std::vector<const ClassInfo*> TypesImplementing(std::type_index interfaceType);
template <class I>
std::vector<const ClassInfo*> TypesImplementing() {
    return TypesImplementing(typeid(I));
}
bool IsAssignable(std::type_index from, std::type_index to);

// A new default instance of the class registered under `fullName`, as B; null when no such class
// is registered. Throws ReflectionError as ClassInfo::Create does.
template <class B>
std::unique_ptr<B> Create(std::string_view fullName) {
    const ClassInfo* info = FindByName(fullName);
    return info ? info->Create<B>() : nullptr;
}

}  // namespace Reflection

namespace ReflectionDetail {

template <class A>
struct StaticSetter {
    using type = void (*)(A);
};
template <>
struct StaticSetter<void> {
    using type = std::nullptr_t;
};

template <class T>
using Value = std::remove_cvref_t<T>;

template <class T>
const Value<T>& Unbox(const Any& value, const MemberInfo& member, const char* role) {
    if (const auto* typed = value.TryGet<Value<T>>()) return *typed;
    throw ReflectionError(fmt::format("Cannot {} {} ({}) with a value of type {}", role, member.QualifiedName(),
                                      TypeNameOf(typeid(Value<T>)),
                                      value.HasValue() ? value.TypeName() : std::string("none")));
}

template <class R, class F>
Any Returning(F&& call) {
    if constexpr (std::is_void_v<R>) {
        call();
        return Any();
    } else {
        return Any(Value<R>(call()));
    }
}

// Arguments arrive as a copy of the boxed value, so a parameter that writes back into its
// argument would silently write into the copy.
template <class A>
constexpr void CheckParameter() {
    static_assert(!std::is_lvalue_reference_v<A> || std::is_const_v<std::remove_reference_t<A>>,
                  "reflected parameters are taken by value or by const reference");
}

template <class M>
struct MethodTraits;

#define ENGINE_REFLECTION_METHOD_TRAITS(CONST, NOEXCEPT, IS_CONST)               \
    template <class R, class C, class... A>                                        \
    struct MethodTraits<R (C::*)(A...) CONST NOEXCEPT> {                           \
        using Class = C;                                                           \
        using Return = R;                                                          \
        static constexpr std::size_t arity = sizeof...(A);                         \
        static constexpr bool isConst = IS_CONST;                                  \
        using Args = std::tuple<A...>;                                             \
    };
ENGINE_REFLECTION_METHOD_TRAITS(, , false)
ENGINE_REFLECTION_METHOD_TRAITS(const, , true)
ENGINE_REFLECTION_METHOD_TRAITS(, noexcept, false)
ENGINE_REFLECTION_METHOD_TRAITS(const, noexcept, true)
#undef ENGINE_REFLECTION_METHOD_TRAITS

}  // namespace ReflectionDetail

template <class C>
class ClassBuilder;

// Refines the member just added: access level and markers.
template <class C>
class MemberBuilder {
public:
    MemberBuilder& Public() { return SetAccess(MemberAccess::Public); }
    MemberBuilder& Protected() { return SetAccess(MemberAccess::Protected); }
    MemberBuilder& Private() { return SetAccess(MemberAccess::Private); }

    template <class T>
    MemberBuilder& Mark(T marker) {
        member_.markers_.emplace_back(std::move(marker));
        return *this;
    }

private:
    friend class ClassBuilder<C>;
    explicit MemberBuilder(MemberInfo& member) : member_(member) {}
    MemberBuilder& SetAccess(MemberAccess access) {
        member_.access_ = access;
        return *this;
    }
    MemberInfo& member_;
};

template <class C>
class ClassBuilder {
public:
    using Class = C;

    ClassBuilder() : info_(std::make_unique<ClassInfo>()) { info_->type_ = typeid(C); }

    template <class B>
    ClassBuilder& Base() {
        static_assert(std::is_base_of_v<B, C> && !std::is_same_v<B, C>, "the base must be a base class of C");
        info_->base_ = ClassInfo::Link{typeid(B), &UpcastTo<B>};
        return *this;
    }

    template <class I>
    ClassBuilder& Implements() {
        static_assert(std::is_base_of_v<I, C> && !std::is_same_v<I, C>, "C must derive from the interface");
        info_->interfaces_.push_back(ClassInfo::Link{typeid(I), &UpcastTo<I>});
        return *this;
    }

    ClassBuilder& Factory() {
        static_assert(std::is_default_constructible_v<C>, "a factory needs a default constructor");
        info_->create_ = []() -> void* { return new C(); };
        return *this;
    }

    // Instance field.
    template <class F, class B>
        requires(std::is_base_of_v<B, C> && !std::is_function_v<F>)
    MemberBuilder<C> Field(std::string name, F B::*field) {
        F C::*own = field;
        MemberInfo& member = Add(MemberKind::Field, std::move(name), typeid(ReflectionDetail::Value<F>));
        member.getter_ = [own](void* object) { return Any(static_cast<C*>(object)->*own); };
        if constexpr (!std::is_const_v<F>) {
            member.setter_ = [own](const MemberInfo& member, void* object, const Any& value) {
                static_cast<C*>(object)->*own = ReflectionDetail::Unbox<F>(value, member, "set");
            };
        }
        return MemberBuilder<C>(member);
    }

    // Static field (a pointer to the variable).
    template <class F>
        requires(!std::is_function_v<F>)
    MemberBuilder<C> Field(std::string name, F* field) {
        MemberInfo& member = Add(MemberKind::Field, std::move(name), typeid(ReflectionDetail::Value<F>));
        member.static_ = true;
        member.getter_ = [field](void*) { return Any(*field); };
        if constexpr (!std::is_const_v<F>) {
            member.setter_ = [field](const MemberInfo& member, void*, const Any& value) {
                *field = ReflectionDetail::Unbox<F>(value, member, "set");
            };
        }
        return MemberBuilder<C>(member);
    }

    // Instance property: a const or non-const getter, and an optional one-argument setter.
    template <class G>
        requires std::is_member_function_pointer_v<G>
    MemberBuilder<C> Property(std::string name, G getter) {
        return AddProperty(std::move(name), getter, nullptr);
    }
    template <class G, class S>
        requires(std::is_member_function_pointer_v<G> && std::is_member_function_pointer_v<S>)
    MemberBuilder<C> Property(std::string name, G getter, S setter) {
        return AddProperty(std::move(name), getter, setter);
    }

    // Static property: plain functions.
    template <class R>
    MemberBuilder<C> Property(std::string name, R (*getter)()) {
        return AddStaticProperty<R, void>(std::move(name), getter, nullptr);
    }
    template <class R, class A>
    MemberBuilder<C> Property(std::string name, R (*getter)(), void (*setter)(A)) {
        return AddStaticProperty<R, A>(std::move(name), getter, setter);
    }

    // Instance method with zero or one parameter.
    template <class M>
        requires std::is_member_function_pointer_v<M>
    MemberBuilder<C> Method(std::string name, M method) {
        using Traits = ReflectionDetail::MethodTraits<M>;
        static_assert(std::is_base_of_v<typename Traits::Class, C>, "the method must belong to C or a base");
        static_assert(Traits::arity <= 1, "reflected methods take zero or one argument");
        using R = typename Traits::Return;
        MemberInfo& member = Add(MemberKind::Method, std::move(name), ReturnType<R>());
        member.constMethod_ = Traits::isConst;
        if constexpr (Traits::arity == 0) {
            member.invoker_ = [method](const MemberInfo&, void* object, const Any*) {
                return ReflectionDetail::Returning<R>([&]() -> decltype(auto) {
                    return (static_cast<C*>(object)->*method)();
                });
            };
        } else {
            using A = std::tuple_element_t<0, typename Traits::Args>;
            ReflectionDetail::CheckParameter<A>();
            member.parameterType_ = typeid(ReflectionDetail::Value<A>);
            member.invoker_ = [method](const MemberInfo& member, void* object, const Any* argument) {
                ReflectionDetail::Value<A> value = ReflectionDetail::Unbox<A>(*argument, member, "call");
                return ReflectionDetail::Returning<R>([&]() -> decltype(auto) {
                    return (static_cast<C*>(object)->*method)(static_cast<A&&>(value));
                });
            };
        }
        return MemberBuilder<C>(member);
    }

    // Static method with zero or one parameter.
    template <class R, class... A>
    MemberBuilder<C> Method(std::string name, R (*function)(A...)) {
        static_assert(sizeof...(A) <= 1, "reflected methods take zero or one argument");
        MemberInfo& member = Add(MemberKind::Method, std::move(name), ReturnType<R>());
        member.static_ = true;
        if constexpr (sizeof...(A) == 0) {
            member.invoker_ = [function](const MemberInfo&, void*, const Any*) {
                return ReflectionDetail::Returning<R>(function);
            };
        } else {
            using First = std::tuple_element_t<0, std::tuple<A...>>;
            ReflectionDetail::CheckParameter<First>();
            member.parameterType_ = typeid(ReflectionDetail::Value<First>);
            member.invoker_ = [function](const MemberInfo& member, void*, const Any* argument) {
                ReflectionDetail::Value<First> value = ReflectionDetail::Unbox<First>(*argument, member, "call");
                return ReflectionDetail::Returning<R>(
                    [&]() -> decltype(auto) { return function(static_cast<First&&>(value)); });
            };
        }
        return MemberBuilder<C>(member);
    }

    std::unique_ptr<ClassInfo> Build() { return std::move(info_); }

private:
    template <class B>
    static void* UpcastTo(void* object) {
        return static_cast<B*>(static_cast<C*>(object));
    }

    template <class R>
    static std::type_index ReturnType() {
        if constexpr (std::is_void_v<R>) {
            return typeid(void);
        } else {
            return typeid(ReflectionDetail::Value<R>);
        }
    }

    MemberInfo& Add(MemberKind kind, std::string name, std::type_index valueType) {
        MemberInfo& member = info_->members_.emplace_back();
        member.kind_ = kind;
        member.name_ = std::move(name);
        member.valueType_ = valueType;
        member.declaringType_ = typeid(C);
        return member;
    }

    template <class G, class S>
    MemberBuilder<C> AddProperty(std::string name, G getter, S setter) {
        using GetTraits = ReflectionDetail::MethodTraits<G>;
        static_assert(GetTraits::arity == 0, "a property getter takes no argument");
        static_assert(std::is_base_of_v<typename GetTraits::Class, C>, "the getter must belong to C or a base");
        using R = typename GetTraits::Return;
        static_assert(!std::is_void_v<R>, "a property getter returns its value");
        using V = ReflectionDetail::Value<R>;
        MemberInfo& member = Add(MemberKind::Property, std::move(name), typeid(V));
        member.getter_ = [getter](void* object) { return Any(V((static_cast<C*>(object)->*getter)())); };
        if constexpr (!std::is_same_v<S, std::nullptr_t>) {
            using SetTraits = ReflectionDetail::MethodTraits<S>;
            static_assert(SetTraits::arity == 1, "a property setter takes one argument");
            static_assert(std::is_base_of_v<typename SetTraits::Class, C>, "the setter must belong to C or a base");
            using A = std::tuple_element_t<0, typename SetTraits::Args>;
            static_assert(std::is_same_v<ReflectionDetail::Value<A>, V>, "getter and setter must agree on the type");
            ReflectionDetail::CheckParameter<A>();
            member.setter_ = [setter](const MemberInfo& member, void* object, const Any& value) {
                ReflectionDetail::Value<A> copy = ReflectionDetail::Unbox<A>(value, member, "set");
                (static_cast<C*>(object)->*setter)(static_cast<A&&>(copy));
            };
        }
        return MemberBuilder<C>(member);
    }

    // A is void for a read-only property: a parameter list of a dependent void type would be
    // ill-formed, so the setter is then a plain null.
    template <class R, class A>
    MemberBuilder<C> AddStaticProperty(std::string name, R (*getter)(),
                                       typename ReflectionDetail::StaticSetter<A>::type setter) {
        static_assert(!std::is_void_v<R>, "a property getter returns its value");
        using V = ReflectionDetail::Value<R>;
        MemberInfo& member = Add(MemberKind::Property, std::move(name), typeid(V));
        member.static_ = true;
        member.getter_ = [getter](void*) { return Any(V(getter())); };
        if constexpr (!std::is_void_v<A>) {
            static_assert(std::is_same_v<ReflectionDetail::Value<A>, V>, "getter and setter must agree on the type");
            ReflectionDetail::CheckParameter<A>();
            if (setter) {
                member.setter_ = [setter](const MemberInfo& member, void*, const Any& value) {
                    ReflectionDetail::Value<A> copy = ReflectionDetail::Unbox<A>(value, member, "set");
                    setter(static_cast<A&&>(copy));
                };
            }
        }
        return MemberBuilder<C>(member);
    }

    std::unique_ptr<ClassInfo> info_;
};

// Specialised by ENGINE_REFLECT for each registered class.
template <class C>
struct ReflectionRegistrar {
    static void Register(ClassBuilder<C>& reflect);
};

template <class C>
const ClassInfo& Reflection::Register() {
    ClassBuilder<C> builder;
    ReflectionRegistrar<C>::Register(builder);
    return Reflection::Add(builder.Build());
}

}  // namespace Engine

// The class a builder describes, for the member macros below.
namespace Engine::ReflectionDetail {
template <class Builder>
using ClassOf = typename std::remove_cvref_t<Builder>::Class;
}  // namespace Engine::ReflectionDetail

// Inside a description block: a member registered under its own name, so that the name is written
// once and cannot drift from the member it names. The result refines as a member builder does:
//     ENGINE_FIELD(money).Private();
//     ENGINE_PROPERTY(Level, SetLevel);      // getter, and the setter when there is one
//     ENGINE_METHOD(Reset);
// A member registered under another name keeps the long form (reflect.Field("name", &T::member)).
#define ENGINE_FIELD(member) \
    reflect.Field(#member, &::Engine::ReflectionDetail::ClassOf<decltype(reflect)>::member)
#define ENGINE_METHOD(member) \
    reflect.Method(#member, &::Engine::ReflectionDetail::ClassOf<decltype(reflect)>::member)
#define ENGINE_PROPERTY(getter, ...)                                                       \
    reflect.Property(#getter, &::Engine::ReflectionDetail::ClassOf<decltype(reflect)>::getter \
                     __VA_OPT__(, &::Engine::ReflectionDetail::ClassOf<decltype(reflect)>::__VA_ARGS__))

// Opens the description block of a class; the block's body receives `reflect`, a ClassBuilder of
// that class. Reflection::Register<C>() runs it.
#define ENGINE_REFLECT(...)                                      \
    template <>                                                  \
    void Engine::ReflectionRegistrar<__VA_ARGS__>::Register(    \
        [[maybe_unused]] Engine::ClassBuilder<__VA_ARGS__>& reflect)
