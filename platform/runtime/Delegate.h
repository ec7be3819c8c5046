#pragma once
// A callable with identity, so that handlers can be compared, refused as duplicates and removed
// from events.
//
// Identity is fixed by how the delegate is made:
// - from an object and a member function (`Delegate<void(int)>::Bind<&Hero::OnTap>(hero)` or the
//   deducing `Engine::Bind<&Hero::OnTap>(hero)`): the object's address, taken as the class that
//   declares the member (so a derived pointer and its base pointer name the same target), and the
//   member function. When the object is an engine object the delegate holds it weakly (through
//   the object's liveness, platform/runtime/TargetLife.h): a handler whose object has died is
//   skipped by every event and dispatcher, and calling it directly throws std::logic_error
//   instead of touching freed memory. Other objects are held by address only: the caller removes
//   the delegate before the object dies.
// - from a free or static function (`Bind<&Func>()` or the plain function pointer): the function.
// - from a lambda or other functor: an explicit owner key (any pointer or integer) and a method key
//   (a text or a pointer); the functor itself plays no part in the identity. Two delegates with the
//   same keys are equal even when their functors differ, which is what lets code remove a lambda
//   handler it can no longer name. An owner that is an engine object is held weakly like a
//   member's object: the functor usually captures it.
// Equality compares identity only; for engine objects the identity includes the object's id, so a
// dead registration never matches a new object that happens to reuse the address. An empty (default) delegate reads false, equals only another
// empty one and throws std::bad_function_call when called.
//
// ToString() gives a "Target.Method" text for log lines: the dotted type name of the target and the
// member's name, the dotted name of a free function, or the owner and method keys.
#include <array>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "platform/runtime/TargetLife.h"
#include "platform/runtime/TypeName.h"

namespace Engine {

// What makes two delegates the same handler. Plain data so that other event types (scene-wired
// events) can keep and compare it.
struct DelegateIdentity {
    enum class Kind : std::uint8_t { None, Function, Member, OwnerPointer, OwnerInteger };

    Kind kind = Kind::None;
    std::uint64_t target = 0;             // object address, owner address or owner integer
    std::uint64_t instance = 0;           // the engine object's id when the target is one
    std::array<unsigned char, 16> code{};  // bits of the member/function pointer or pointer key
    bool textKey = false;                 // method key is `text` rather than `code`
    std::string text;

    bool operator==(const DelegateIdentity&) const = default;
};

// The owner key of a functor handler: a pointer (its static type names it in texts) or an integer.
class DelegateOwner {
public:
    using TypeTextFn = std::string (*)();

    template <class T>
    DelegateOwner(T* owner)  // NOLINT: implicit on purpose, `this` is the usual owner
        : integer_(false), value_(reinterpret_cast<std::uintptr_t>(owner)) {
        if constexpr (!std::is_void_v<std::remove_cv_t<T>>) {
            typeName_ = &TypeName<std::remove_cv_t<T>>;
            life_ = TargetLifeDetail::Of(static_cast<const T*>(owner));
        }
    }
    template <std::integral I>
    DelegateOwner(I id)  // NOLINT
        : integer_(true), value_(static_cast<std::uint64_t>(id)) {}

    bool IsInteger() const { return integer_; }
    std::uint64_t Value() const { return value_; }
    // Dotted type name of a typed pointer owner; empty for integers and void pointers.
    std::string TypeText() const { return typeName_ ? typeName_() : std::string(); }
    // What TypeText() calls, null when it gives nothing: a delegate keeps this and builds the
    // text only for a log line, so that making a delegate to remove a handler costs no text.
    TypeTextFn TypeTextFunction() const { return typeName_; }
    // The owner's liveness when it is an engine object.
    const TargetLife& Life() const { return life_; }

private:
    bool integer_;
    std::uint64_t value_;
    TypeTextFn typeName_ = nullptr;
    TargetLife life_;
};

// The method key of a functor handler: a text ("OnTap") or any object pointer.
class DelegateMethodKey {
public:
    DelegateMethodKey(const char* text) : text_(text ? text : ""), isText_(true) {}  // NOLINT
    DelegateMethodKey(std::string_view text) : text_(text), isText_(true) {}        // NOLINT
    DelegateMethodKey(const std::string& text) : text_(text), isText_(true) {}      // NOLINT
    template <class P>
        requires(!std::is_same_v<std::remove_cv_t<P>, char>)
    DelegateMethodKey(P* pointer)  // NOLINT
        : pointer_(reinterpret_cast<std::uintptr_t>(pointer)), isText_(false) {}

    bool IsText() const { return isText_; }
    const std::string& Text() const { return text_; }
    std::uintptr_t Pointer() const { return pointer_; }

private:
    std::string text_;
    std::uintptr_t pointer_ = 0;
    bool isText_;
};

namespace DelegateDetail {

template <class T>
struct MemberClass;
template <class M, class C>
struct MemberClass<M C::*> {
    using type = C;
};

// The name of the entity behind a constant (member) function pointer, from the compiler's own
// description of the instantiation: "&Ns::Hero::OnTap" gives "Ns::Hero::OnTap".
std::string_view EntityNameFromSignature(std::string_view signature);
// The last component of "A::B::C" (template arguments ignored).
std::string_view LastNameComponent(std::string_view qualified);

template <auto Entity>
std::string_view EntityName() {
    return EntityNameFromSignature(__PRETTY_FUNCTION__);
}

template <auto Member>
std::string MemberNameText() {
    return std::string(LastNameComponent(EntityName<Member>()));
}

// Dotted name of a qualified function name; anonymous namespaces are left out as in type names.
std::string DottedFunctionName(std::string_view qualified);

template <auto Function>
std::string FunctionNameText() {
    return DottedFunctionName(EntityName<Function>());
}

template <class P>
std::array<unsigned char, 16> CodeBits(const P& pointer) {
    static_assert(sizeof(P) <= 16, "pointer representation does not fit the identity");
    std::array<unsigned char, 16> bits{};
    std::memcpy(bits.data(), &pointer, sizeof(P));
    return bits;
}

std::string Describe(const DelegateIdentity& identity, std::string targetName, std::string methodName);

}  // namespace DelegateDetail

template <class Signature>
class Delegate;

template <class R, class... Args>
class Delegate<R(Args...)> {
public:
    using Signature = R(Args...);

    Delegate() = default;

    // A free or static function; the identity is the function.
    Delegate(R (*function)(Args...)) {  // NOLINT: implicit like a function-to-delegate conversion
        if (!function) return;
        identity_.kind = DelegateIdentity::Kind::Function;
        identity_.code = DelegateDetail::CodeBits(function);
        call_ = function;
    }

    // A functor with an explicit identity (owner key, method key).
    template <class F>
        requires std::is_invocable_r_v<R, std::decay_t<F>&, Args...>
    Delegate(DelegateOwner owner, DelegateMethodKey method, F&& functor) {
        identity_.kind = owner.IsInteger() ? DelegateIdentity::Kind::OwnerInteger
                                           : DelegateIdentity::Kind::OwnerPointer;
        identity_.target = owner.Value();
        identity_.textKey = method.IsText();
        if (method.IsText()) {
            identity_.text = method.Text();
        } else {
            identity_.code = DelegateDetail::CodeBits(method.Pointer());
        }
        ownerName_ = owner.TypeTextFunction();
        life_ = owner.Life();
        identity_.instance = life_.Id();
        call_ = std::forward<F>(functor);
    }

    // Member function `Method` called on `object`.
    template <auto Method, class C>
    static Delegate Bind(C* object) {
        static_assert(std::is_member_function_pointer_v<decltype(Method)>,
                      "Bind<&Class::Method>(object) needs a member function");
        using Declaring = typename DelegateDetail::MemberClass<decltype(Method)>::type;
        static_assert(std::is_base_of_v<Declaring, std::remove_cv_t<C>>,
                      "the object is not of the member's class");
        static_assert(std::is_invocable_r_v<R, decltype(Method), C*, Args...>,
                      "the member cannot be called with this delegate's arguments");
        if (!object) throw std::invalid_argument("Delegate::Bind: null target object");
        Delegate d;
        d.identity_.kind = DelegateIdentity::Kind::Member;
        const auto* declaring = static_cast<const Declaring*>(object);
        d.identity_.target = reinterpret_cast<std::uintptr_t>(static_cast<const void*>(declaring));
        d.identity_.code = DelegateDetail::CodeBits(Method);
        d.life_ = TargetLifeDetail::Of(static_cast<const C*>(object));
        d.identity_.instance = d.life_.Id();
        d.targetName_ = &TypeName<std::remove_cv_t<C>>;
        d.methodName_ = &DelegateDetail::MemberNameText<Method>;
        d.call_ = [object](Args... args) -> R {
            if constexpr (std::is_void_v<R>) {
                std::invoke(Method, object, std::forward<Args>(args)...);
            } else {
                return std::invoke(Method, object, std::forward<Args>(args)...);
            }
        };
        return d;
    }

    // Free or static function `Function`, named in texts.
    template <auto Function>
    static Delegate Bind() {
        static_assert(std::is_convertible_v<decltype(Function), R (*)(Args...)>,
                      "Bind<&Function>() needs a function of this delegate's signature");
        Delegate d(static_cast<R (*)(Args...)>(Function));
        d.methodName_ = &DelegateDetail::FunctionNameText<Function>;
        return d;
    }

    explicit operator bool() const { return static_cast<bool>(call_); }
    bool Empty() const { return !call_; }

    // False once the engine object the delegate is bound to (or keyed by) has been destroyed;
    // true for every other delegate. Events and dispatchers skip handlers that read false.
    bool TargetAlive() const { return life_.Alive(); }

    R operator()(Args... args) const {
        if (!call_) throw std::bad_function_call();
        if (!life_.Alive()) throw std::logic_error("Delegate: the target object has been destroyed: " + ToString());
        return call_(std::forward<Args>(args)...);
    }
    R Invoke(Args... args) const { return (*this)(std::forward<Args>(args)...); }

    const DelegateIdentity& Identity() const { return identity_; }

    bool operator==(const Delegate& other) const { return identity_ == other.identity_; }

    std::string ToString() const {
        std::string target = targetName_ ? targetName_() : ownerName_ ? ownerName_() : std::string();
        std::string method = methodName_ ? methodName_() : std::string();
        return DelegateDetail::Describe(identity_, std::move(target), std::move(method));
    }

private:
    DelegateIdentity identity_;
    std::function<R(Args...)> call_;
    std::string (*targetName_)() = nullptr;
    std::string (*methodName_)() = nullptr;
    DelegateOwner::TypeTextFn ownerName_ = nullptr;
    TargetLife life_;
};

namespace DelegateDetail {

template <class T>
struct SignatureOf;
template <class R, class C, class... A>
struct SignatureOf<R (C::*)(A...)> {
    using type = R(A...);
};
template <class R, class C, class... A>
struct SignatureOf<R (C::*)(A...) const> {
    using type = R(A...);
};
template <class R, class C, class... A>
struct SignatureOf<R (C::*)(A...) noexcept> {
    using type = R(A...);
};
template <class R, class C, class... A>
struct SignatureOf<R (C::*)(A...) const noexcept> {
    using type = R(A...);
};
template <class R, class... A>
struct SignatureOf<R (*)(A...)> {
    using type = R(A...);
};
template <class R, class... A>
struct SignatureOf<R (*)(A...) noexcept> {
    using type = R(A...);
};

}  // namespace DelegateDetail

// Short forms that take the delegate's signature from the member or function:
// `event += Engine::Bind<&Hero::OnTap>(this);`
template <auto Method, class C>
auto Bind(C* object) {
    using Sig = typename DelegateDetail::SignatureOf<decltype(Method)>::type;
    return Delegate<Sig>::template Bind<Method>(object);
}

template <auto Function>
auto Bind() {
    using Sig = typename DelegateDetail::SignatureOf<decltype(Function)>::type;
    return Delegate<Sig>::template Bind<Function>();
}

}  // namespace Engine
