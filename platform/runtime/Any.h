#pragma once
// Engine::Any: one boxed value of any copyable type, with its exact runtime type.
//
// Reflection, data bindings and loosely typed payloads (event data, converter inputs) pass values
// through Any. The box keeps the exact type: an int is not a long, a float is not a double, and an
// enumeration keeps its own type (two enums with the same number are different values). Nothing
// converts implicitly; callers that want conversions do them on purpose.
//
// Contract:
// - Value semantics: copying an Any copies the value it holds. An empty Any holds nothing
//   (HasValue() is false, Type() is typeid(void)). A moved-from Any is empty (a self-move or
//   self-assignment keeps the value).
// - Storage: a value of at most InlineSize bytes (pointers, numbers, handles, std::string,
//   SecuredDouble) whose type moves without throwing lives inside the Any, so holding, copying
//   and moving it does not touch the heap for the Any itself; larger values are kept on the heap.
//   A value inside the Any moves with it: addresses from TryGet, Get and RawPointer stay good only
//   until the Any is changed, moved or destroyed.
// - Text arguments are stored as std::string: a string literal, a const char* or a string_view
//   becomes a std::string (an Any never points into someone else's buffer). nullptr and a null
//   const char* give an empty Any.
// - Get<T>() throws BadAnyCast (a std::bad_cast) naming both types when the box does not hold
//   exactly T; TryGet<T>() returns a pointer that is null on mismatch.
// - Equality: both empty, or the same type and equal values by the type's ==. A value whose type
//   has no == is equal only to itself (the very same Any object); a copy of it is not equal. NaN is
//   never equal, as with ==.
// - IsNumericType(): the signed and unsigned integers of 8 to 64 bits, float, double, Decimal,
//   and any type that specialises IsNumericValue. bool and the character types are not numeric.
// - ToString(): empty for no value; "True"/"False"; integers, float and double in the engine's
//   default number text (FormatNumber with no format, as Format("{0}") writes them); a registered
//   enumeration's name (the number when the value has no name); a type's own ToString() member,
//   else its fmt formatting, else its full type name.
#include <cstdint>
#include <cstddef>
#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <optional>
#include <utility>

#include <fmt/format.h>

#include "platform/runtime/Decimal.h"
#include "platform/runtime/EnumInfo.h"
#include "platform/runtime/NumberFormat.h"
#include "platform/runtime/TypeName.h"

namespace Engine {

namespace AnyDetail {

// std::equality_comparable is true for a container whatever its elements are, and instantiating
// its == then fails to compile for elements without one: look through containers, pairs and
// optionals to the element types.
template <class T, class = void>
struct DeepEqualityComparable : std::bool_constant<std::equality_comparable<T>> {};

template <class T>
struct DeepEqualityComparable<T, std::void_t<typename T::value_type, typename T::iterator>>
    : std::bool_constant<std::equality_comparable<T> &&
                         (std::is_same_v<typename T::value_type, T> ||
                          std::is_same_v<typename T::value_type, char> ||
                          DeepEqualityComparable<std::remove_const_t<typename T::value_type>>::value)> {};

template <class A, class B>
struct DeepEqualityComparable<std::pair<A, B>, void>
    : std::bool_constant<DeepEqualityComparable<std::remove_const_t<A>>::value &&
                         DeepEqualityComparable<B>::value> {};

template <class T>
struct DeepEqualityComparable<std::optional<T>, void> : DeepEqualityComparable<T> {};

}  // namespace AnyDetail

// Which value types count as numbers for IsNumericType(). Specialise for a number type of ours.
template <class T>
struct IsNumericValue
    : std::bool_constant<(std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char> &&
                          !std::is_same_v<T, wchar_t> && !std::is_same_v<T, char8_t> &&
                          !std::is_same_v<T, char16_t> && !std::is_same_v<T, char32_t>) ||
                         std::is_floating_point_v<T>> {};

template <>
struct IsNumericValue<Decimal> : std::true_type {};

class BadAnyCast : public std::bad_cast {
public:
    BadAnyCast(std::type_index held, std::type_index wanted);
    const char* what() const noexcept override { return message_.c_str(); }

private:
    std::string message_;
};

class Any {
public:
    // Values up to this size (and alignment) that move without throwing live inside the Any; larger
    // ones are kept on the heap. Numbers, pointers, handles, SecuredDouble and std::string fit, so
    // passing them through bindings and events allocates nothing for the Any itself.
    static constexpr std::size_t InlineSize = 32;
    static constexpr std::size_t InlineAlignment = alignof(void*);

    template <class T>
    static constexpr bool StoredInline = sizeof(T) <= InlineSize && alignof(T) <= InlineAlignment &&
                                         std::is_nothrow_move_constructible_v<T>;

    Any() noexcept = default;
    Any(const Any& other) { CopyFrom(other); }
    Any(Any&& other) noexcept { MoveFrom(other); }
    Any& operator=(const Any& other) {
        if (this != &other) {
            // Copy first: a throwing copy leaves this Any as it was.
            Any copy(other);
            Reset();
            MoveFrom(copy);
        }
        return *this;
    }
    Any& operator=(Any&& other) noexcept {
        if (this != &other) {
            Reset();
            MoveFrom(other);
        }
        return *this;
    }
    ~Any() { Reset(); }

    template <class T, class D = std::decay_t<T>>
        requires(!std::is_same_v<D, Any> && std::is_copy_constructible_v<D> &&
                 !std::is_same_v<D, std::nullptr_t> &&
                 (std::is_same_v<D, std::string> || !std::is_convertible_v<T, std::string_view>))
    Any(T&& value) {
        Construct<D>(std::forward<T>(value));
    }

    template <class T>
        requires(!std::is_same_v<std::decay_t<T>, Any> && !std::is_same_v<std::decay_t<T>, std::string> &&
                 !std::is_same_v<std::decay_t<T>, std::nullptr_t> && std::is_convertible_v<T, std::string_view>)
    Any(T&& text) {
        if constexpr (std::is_pointer_v<std::remove_cvref_t<T>>) {
            if (text == nullptr) return;
        }
        Construct<std::string>(std::string_view(text));
    }

    Any(std::nullptr_t) noexcept {}

    template <class T, class... Args>
    std::decay_t<T>& Emplace(Args&&... args) {
        using D = std::decay_t<T>;
        // Built apart first, so that a throwing constructor leaves this Any as it was.
        Any fresh;
        fresh.Construct<D>(std::forward<Args>(args)...);
        Reset();
        MoveFrom(fresh);
        return *Stored<D>(*this);
    }

    void Reset() noexcept {
        if (!ops_) return;
        if (!ops_->trivial) ops_->destroy(*this);
        ops_ = nullptr;
    }
    bool HasValue() const noexcept { return ops_ != nullptr; }
    std::type_index Type() const noexcept { return ops_ ? std::type_index(*ops_->type) : std::type_index(typeid(void)); }
    std::string TypeName() const { return ops_ ? TypeNameOf(*ops_->type) : std::string(); }

    template <class T>
    bool Is() const noexcept {
        return ops_ && *ops_->type == typeid(std::decay_t<T>);
    }

    template <class T>
    const std::decay_t<T>* TryGet() const noexcept {
        return Is<T>() ? Stored<std::decay_t<T>>(*this) : nullptr;
    }
    template <class T>
    std::decay_t<T>* TryGet() noexcept {
        return Is<T>() ? Stored<std::decay_t<T>>(*this) : nullptr;
    }

    template <class T>
    const std::decay_t<T>& Get() const {
        if (auto* value = TryGet<T>()) return *value;
        throw BadAnyCast(Type(), typeid(std::decay_t<T>));
    }
    template <class T>
    std::decay_t<T>& Get() {
        if (auto* value = TryGet<T>()) return *value;
        throw BadAnyCast(Type(), typeid(std::decay_t<T>));
    }

    bool IsNumericType() const noexcept { return ops_ && ops_->numeric; }
    bool IsEnum() const noexcept { return ops_ && ops_->isEnum; }

    // The address of the held value (null when empty), for type-checked code that has already
    // compared Type(). A value stored inline moves with its Any: the address is good until this
    // Any is changed, moved or destroyed.
    const void* RawPointer() const noexcept {
        if (!ops_) return nullptr;
        return ops_->inlined ? static_cast<const void*>(storage_.bytes) : storage_.heap;
    }

    std::string ToString() const { return ops_ ? ops_->text(*this) : std::string(); }

    friend bool operator==(const Any& a, const Any& b) {
        if (!a.ops_ || !b.ops_) return !a.ops_ && !b.ops_;
        if (a.ops_ != b.ops_ && *a.ops_->type != *b.ops_->type) return false;
        return a.ops_->equals(a, b);
    }

private:
    // What a held type does, one constant table per type.
    struct Ops {
        const std::type_info* type;
        std::size_t size;
        bool inlined;
        // Inline and trivially copyable: copied and moved as bytes, nothing to destroy.
        bool trivial;
        bool numeric;
        bool isEnum;
        // Copy and move build into an empty `to` and leave setting ops_ to the caller.
        void (*copy)(const Any& from, Any& to);
        void (*move)(Any& from, Any& to) noexcept;
        void (*destroy)(Any& self) noexcept;
        // Both hold this type.
        bool (*equals)(const Any& a, const Any& b);
        std::string (*text)(const Any& self);
    };

    union Storage {
        alignas(InlineAlignment) unsigned char bytes[InlineSize];
        void* heap;
    };

    template <class T>
    static T* Stored(Any& any) noexcept {
        if constexpr (StoredInline<T>) {
            return std::launder(reinterpret_cast<T*>(any.storage_.bytes));
        } else {
            return static_cast<T*>(any.storage_.heap);
        }
    }
    template <class T>
    static const T* Stored(const Any& any) noexcept {
        if constexpr (StoredInline<T>) {
            return std::launder(reinterpret_cast<const T*>(any.storage_.bytes));
        } else {
            return static_cast<const T*>(any.storage_.heap);
        }
    }

    // Requires an empty Any.
    template <class T, class... Args>
    void Construct(Args&&... args) {
        if constexpr (StoredInline<T>) {
            ::new (static_cast<void*>(storage_.bytes)) T(std::forward<Args>(args)...);
        } else {
            storage_.heap = new T(std::forward<Args>(args)...);
        }
        ops_ = &OpsOf<T>();
    }

    // Both require this Any to be empty.
    void CopyFrom(const Any& other) {
        if (!other.ops_) return;
        if (other.ops_->trivial) {
            std::memcpy(storage_.bytes, other.storage_.bytes, other.ops_->size);
        } else {
            other.ops_->copy(other, *this);
        }
        ops_ = other.ops_;
    }
    void MoveFrom(Any& other) noexcept {
        if (!other.ops_) return;
        if (other.ops_->trivial) {
            std::memcpy(storage_.bytes, other.storage_.bytes, other.ops_->size);
        } else {
            other.ops_->move(other, *this);
        }
        ops_ = other.ops_;
        other.ops_ = nullptr;
    }

    template <class T>
    static void CopyValue(const Any& from, Any& to) {
        if constexpr (StoredInline<T>) {
            ::new (static_cast<void*>(to.storage_.bytes)) T(*Stored<T>(from));
        } else {
            to.storage_.heap = new T(*Stored<T>(from));
        }
    }
    template <class T>
    static void MoveValue(Any& from, Any& to) noexcept {
        if constexpr (StoredInline<T>) {
            T* source = Stored<T>(from);
            ::new (static_cast<void*>(to.storage_.bytes)) T(std::move(*source));
            source->~T();
        } else {
            to.storage_.heap = from.storage_.heap;
        }
    }
    template <class T>
    static void DestroyValue(Any& self) noexcept {
        if constexpr (StoredInline<T>) {
            Stored<T>(self)->~T();
        } else {
            delete Stored<T>(self);
        }
    }
    template <class T>
    static bool EqualValues(const Any& a, const Any& b) {
        if constexpr (AnyDetail::DeepEqualityComparable<T>::value) {
            return static_cast<bool>(*Stored<T>(a) == *Stored<T>(b));
        } else {
            return &a == &b;
        }
    }
    template <class T>
    static std::string TextValue(const Any& self) {
        return TextOf(*Stored<T>(self));
    }

    template <class T>
    static const Ops& OpsOf() noexcept {
        static constexpr Ops ops{&typeid(T),
                                 sizeof(T),
                                 StoredInline<T>,
                                 StoredInline<T> && std::is_trivially_copyable_v<T>,
                                 IsNumericValue<T>::value,
                                 std::is_enum_v<T>,
                                 &CopyValue<T>,
                                 &MoveValue<T>,
                                 &DestroyValue<T>,
                                 &EqualValues<T>,
                                 &TextValue<T>};
        return ops;
    }

    template <class T>
    static std::string TextOf(const T& value) {
        if constexpr (std::is_same_v<T, bool>) {
            return value ? "True" : "False";
        } else if constexpr (std::is_same_v<T, std::string>) {
            return value;
        } else if constexpr (std::is_same_v<T, char>) {
            return std::string(1, value);
        } else if constexpr (std::is_enum_v<T>) {
            return Enums::Text(value);
        } else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double> || FormattableInteger<T>) {
            return FormatNumber(value);
        } else if constexpr (requires { { value.ToString() } -> std::convertible_to<std::string>; }) {
            return value.ToString();
        } else if constexpr (fmt::is_formattable<T>::value && !std::is_pointer_v<T>) {
            return fmt::format("{}", value);
        } else {
            return TypeNameOf(typeid(T));
        }
    }

    const Ops* ops_ = nullptr;
    Storage storage_;
};

}  // namespace Engine
