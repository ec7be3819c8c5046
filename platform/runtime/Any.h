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
//   (HasValue() is false, Type() is typeid(void)).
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
#include <memory>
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
    Any() noexcept = default;
    Any(const Any& other) : box_(other.box_ ? other.box_->Clone() : nullptr) {}
    Any(Any&&) noexcept = default;
    Any& operator=(const Any& other) {
        if (this != &other) box_ = other.box_ ? other.box_->Clone() : nullptr;
        return *this;
    }
    Any& operator=(Any&&) noexcept = default;
    ~Any() = default;

    template <class T, class D = std::decay_t<T>>
        requires(!std::is_same_v<D, Any> && std::is_copy_constructible_v<D> &&
                 !std::is_same_v<D, std::nullptr_t> &&
                 (std::is_same_v<D, std::string> || !std::is_convertible_v<T, std::string_view>))
    Any(T&& value) : box_(std::make_unique<BoxOf<D>>(std::forward<T>(value))) {}

    template <class T>
        requires(!std::is_same_v<std::decay_t<T>, Any> && !std::is_same_v<std::decay_t<T>, std::string> &&
                 !std::is_same_v<std::decay_t<T>, std::nullptr_t> && std::is_convertible_v<T, std::string_view>)
    Any(T&& text) {
        if constexpr (std::is_pointer_v<std::remove_cvref_t<T>>) {
            if (text == nullptr) return;
        }
        box_ = std::make_unique<BoxOf<std::string>>(std::string(std::string_view(text)));
    }

    Any(std::nullptr_t) noexcept {}

    template <class T, class... Args>
    std::decay_t<T>& Emplace(Args&&... args) {
        auto box = std::make_unique<BoxOf<std::decay_t<T>>>(std::forward<Args>(args)...);
        auto& value = box->value;
        box_ = std::move(box);
        return value;
    }

    void Reset() noexcept { box_.reset(); }
    bool HasValue() const noexcept { return box_ != nullptr; }
    std::type_index Type() const noexcept { return box_ ? box_->Type() : std::type_index(typeid(void)); }
    std::string TypeName() const { return box_ ? TypeNameOf(box_->Type()) : std::string(); }

    template <class T>
    bool Is() const noexcept {
        return box_ && box_->Type() == std::type_index(typeid(std::decay_t<T>));
    }

    template <class T>
    const std::decay_t<T>* TryGet() const noexcept {
        return Is<T>() ? &static_cast<const BoxOf<std::decay_t<T>>*>(box_.get())->value : nullptr;
    }
    template <class T>
    std::decay_t<T>* TryGet() noexcept {
        return Is<T>() ? &static_cast<BoxOf<std::decay_t<T>>*>(box_.get())->value : nullptr;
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

    bool IsNumericType() const noexcept { return box_ && box_->Numeric(); }
    bool IsEnum() const noexcept { return box_ && box_->Enum(); }

    // The address of the held value (null when empty), for type-checked code that has already
    // compared Type().
    const void* RawPointer() const noexcept { return box_ ? box_->Pointer() : nullptr; }

    std::string ToString() const { return box_ ? box_->Text() : std::string(); }

    friend bool operator==(const Any& a, const Any& b) {
        if (!a.box_ || !b.box_) return !a.box_ && !b.box_;
        return a.box_->Equals(*b.box_);
    }

private:
    struct Box {
        virtual ~Box() = default;
        virtual std::type_index Type() const noexcept = 0;
        virtual std::unique_ptr<Box> Clone() const = 0;
        virtual bool Equals(const Box& other) const = 0;
        virtual std::string Text() const = 0;
        virtual bool Numeric() const noexcept = 0;
        virtual bool Enum() const noexcept = 0;
        virtual const void* Pointer() const noexcept = 0;
    };

    template <class T>
    struct BoxOf final : Box {
        template <class... Args>
        explicit BoxOf(Args&&... args) : value(std::forward<Args>(args)...) {}

        std::type_index Type() const noexcept override { return typeid(T); }
        std::unique_ptr<Box> Clone() const override { return std::make_unique<BoxOf>(value); }
        bool Equals(const Box& other) const override {
            if (other.Type() != Type()) return false;
            if constexpr (AnyDetail::DeepEqualityComparable<T>::value) {
                return static_cast<bool>(value == static_cast<const BoxOf&>(other).value);
            } else {
                return this == &other;
            }
        }
        std::string Text() const override { return TextOf(value); }
        bool Numeric() const noexcept override { return IsNumericValue<T>::value; }
        bool Enum() const noexcept override { return std::is_enum_v<T>; }
        const void* Pointer() const noexcept override { return &value; }

        T value;
    };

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

    std::unique_ptr<Box> box_;
};

}  // namespace Engine
