#pragma once
// TweenId: the identity under which tweens are found again (kill, pause, re-time by id).
//
// An id holds a value of any type that has == and std::hash, compared by value and by type (the
// int 1 and the float 1 are different ids). Values are normalised first, so that ids written in
// different ways still match:
// - an engine object (pointer or Ref, also through an interface of a component) becomes the
//   object's instance id: the id stays valid, and equal, after the object is destroyed;
// - texts (literals, std::string_view, std::string) become std::string;
// - a std::pair is normalised member by member, e.g. (component, "walk").
// The empty id (default) matches nothing.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>

#include "platform/core/Object.h"
#include "platform/core/Ref.h"

namespace Engine::Tween {

namespace Detail {

struct ObjectKey {
    InstanceId id = 0;
    friend bool operator==(const ObjectKey&, const ObjectKey&) = default;
};

template <class T>
struct IsPair : std::false_type {};
template <class A, class B>
struct IsPair<std::pair<A, B>> : std::true_type {};

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Engine::Ref<T>> : std::true_type {};

template <class T>
auto NormalizeId(const T& value) {
    using V = std::remove_cvref_t<T>;
    if constexpr (std::is_array_v<V> || std::is_same_v<V, const char*> || std::is_same_v<V, char*> ||
                  std::is_same_v<V, std::string_view>) {
        return std::string(value);
    } else if constexpr (std::is_same_v<V, std::string>) {
        return value;
    } else if constexpr (IsRef<V>::value) {
        return ObjectKey{value.id()};
    } else if constexpr (std::is_pointer_v<V> && std::is_base_of_v<Object, std::remove_cv_t<std::remove_pointer_t<V>>>) {
        return ObjectKey{value ? value->GetInstanceID() : 0};
    } else if constexpr (std::is_pointer_v<V> && std::is_polymorphic_v<std::remove_pointer_t<V>>) {
        // An interface of a component: the object behind it, when there is one.
        if (const auto* object = dynamic_cast<const Object*>(value)) return std::pair<ObjectKey, const void*>{ObjectKey{object->GetInstanceID()}, nullptr};
        return std::pair<ObjectKey, const void*>{ObjectKey{0}, static_cast<const void*>(value)};
    } else if constexpr (IsPair<V>::value) {
        return std::make_pair(NormalizeId(value.first), NormalizeId(value.second));
    } else {
        return value;
    }
}

template <class T>
std::size_t HashId(const T& value) {
    if constexpr (std::is_same_v<T, ObjectKey>) {
        return std::hash<InstanceId>{}(value.id);
    } else if constexpr (IsPair<T>::value) {
        const std::size_t a = HashId(value.first);
        return a ^ (HashId(value.second) + 0x9e3779b97f4a7c15ULL + (a << 6) + (a >> 2));
    } else {
        return std::hash<T>{}(value);
    }
}

}  // namespace Detail

class TweenId {
public:
    TweenId() = default;

    template <class T>
        requires(!std::is_same_v<std::remove_cvref_t<T>, TweenId> && !std::is_same_v<std::remove_cvref_t<T>, std::nullptr_t>)
    TweenId(const T& value) {  // NOLINT: ids are written as plain values
        auto normalized = Detail::NormalizeId(value);
        using N = decltype(normalized);
        if constexpr (std::is_same_v<N, std::pair<Detail::ObjectKey, const void*>>) {
            // An object reached through an interface is the same id as the object itself.
            if (normalized.first.id != 0) {
                Set(normalized.first);
                return;
            }
        }
        Set(std::move(normalized));
    }

    bool empty() const { return !holder_ && !isObject_; }
    std::size_t hash() const { return hash_; }
    // The id as an object's instance id when it names an engine object, else 0.
    InstanceId objectId() const;

    friend bool operator==(const TweenId& a, const TweenId& b) {
        if (a.isObject_ || b.isObject_) return a.isObject_ && b.isObject_ && a.object_ == b.object_;
        if (!a.holder_ || !b.holder_) return false;
        if (a.holder_ == b.holder_) return true;
        return a.hash_ == b.hash_ && a.holder_->type == b.holder_->type && a.holder_->Equals(*b.holder_);
    }

private:
    struct Holder {
        explicit Holder(std::type_index t) : type(t) {}
        virtual ~Holder() = default;
        virtual bool Equals(const Holder& other) const = 0;
        std::type_index type;
    };
    template <class V>
    struct Value final : Holder {
        explicit Value(V v) : Holder(typeid(V)), value(std::move(v)) {}
        bool Equals(const Holder& other) const override { return value == static_cast<const Value&>(other).value; }
        V value;
    };

    template <class V>
    void Set(V value) {
        hash_ = Detail::HashId(value);
        if constexpr (std::is_same_v<V, Detail::ObjectKey>) {
            // The most common id (a tween's own component) is kept in place: ids are made on
            // every query (is it still moving?), which should not cost an allocation.
            isObject_ = true;
            object_ = value.id;
        } else {
            holder_ = std::make_shared<const Value<V>>(std::move(value));
        }
    }

    std::shared_ptr<const Holder> holder_;
    std::size_t hash_ = 0;
    InstanceId object_ = 0;
    bool isObject_ = false;
};

}  // namespace Engine::Tween

template <>
struct std::hash<Engine::Tween::TweenId> {
    std::size_t operator()(const Engine::Tween::TweenId& id) const noexcept { return id.hash(); }
};
