#pragma once
// Ref<T>: the weak handle through which everything refers to engine objects.
//
// Contract:
// - A Ref reads as absent (false, Get() == nullptr, == nullptr) once its object is destroyed, and
//   stays absent; it never dangles, so Refs are safe in caches, statics and containers.
// - Identity is the instance id: two Refs are == when they name the same object, and the hash is
//   the id. Both stay stable after destruction (a destroyed object's Ref still equals another Ref
//   to it), so a Ref key in a map never changes its bucket.
// - T may be any class derived from Object, or an interface implemented by components (the
//   conversion from the object then uses dynamic_cast on each Get()).
// - operator-> on an absent Ref throws std::logic_error: using a destroyed object is a programming
//   error, and inside a callback the engine logs it and ends only that callback.
// - While Instantiate copies components, every Ref that is copy- or move-constructed or assigned
//   registers itself, so that Refs into the copied hierarchy can be pointed at the clones
//   afterwards (Refs in containers and in copied callables included).
#include <cstddef>
#include <functional>
#include <stdexcept>
#include <type_traits>
#include <unordered_set>

#include "platform/core/Object.h"

namespace Engine {

class RefBase;

namespace Detail {

// Refs created while an Instantiate copies components; null outside of it.
struct CloneRefRegistry {
    std::unordered_set<RefBase*> refs;
};
extern thread_local CloneRefRegistry* t_cloneRefs;

}  // namespace Detail

class RefBase {
public:
    // The id of the named object, 0 for an empty Ref; kept after the object is destroyed.
    InstanceId id() const { return anchor_ ? anchor_->id : 0; }
    bool alive() const { return anchor_ && anchor_->target; }
    explicit operator bool() const { return alive(); }
    // The object, or null once destroyed.
    Object* GetObject() const { return anchor_ ? anchor_->target : nullptr; }

protected:
    RefBase() = default;
    explicit RefBase(const Object* object) {
        if (object) {
            anchor_ = Detail::ObjectAccess::Anchor(*object);
            Detail::Retain(anchor_);
        }
    }
    RefBase(const RefBase& other) : anchor_(other.anchor_) {
        Detail::Retain(anchor_);
        Track();
    }
    RefBase(RefBase&& other) noexcept : anchor_(other.anchor_) {
        other.anchor_ = nullptr;
        Track();
    }
    RefBase& operator=(const RefBase& other) {
        if (this != &other) {
            Detail::Retain(other.anchor_);
            Detail::Release(anchor_);
            anchor_ = other.anchor_;
        }
        Track();
        return *this;
    }
    RefBase& operator=(RefBase&& other) noexcept {
        if (this != &other) {
            Detail::Release(anchor_);
            anchor_ = other.anchor_;
            other.anchor_ = nullptr;
        }
        Track();
        return *this;
    }
    ~RefBase() {
        if (Detail::t_cloneRefs) Detail::t_cloneRefs->refs.erase(this);
        Detail::Release(anchor_);
    }

private:
    friend struct RefRemap;

    void Track() {
        if (Detail::t_cloneRefs) Detail::t_cloneRefs->refs.insert(this);
    }

    Detail::ObjectAnchor* anchor_ = nullptr;
};

// Engine-internal: repoints a Ref at another object of the same dynamic type (clone remapping).
struct RefRemap {
    static Object* Target(const RefBase& ref) { return ref.GetObject(); }
    static void Retarget(RefBase& ref, const Object& object) {
        Detail::ObjectAnchor* anchor = Detail::ObjectAccess::Anchor(object);
        Detail::Retain(anchor);
        Detail::Release(ref.anchor_);
        ref.anchor_ = anchor;
    }
};

template <class T>
class Ref : public RefBase {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}  // NOLINT: implicit, as a pointer would be
    Ref(T* object) : RefBase(ToObject(object)) {}  // NOLINT
    Ref(const Ref&) = default;
    Ref(Ref&&) noexcept = default;
    Ref& operator=(const Ref&) = default;
    Ref& operator=(Ref&&) noexcept = default;
    ~Ref() = default;

    template <class U>
        requires(std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>)
    Ref(const Ref<U>& other) : RefBase(other) {}  // NOLINT

    T* Get() const {
        Object* object = GetObject();
        if (!object) return nullptr;
        if constexpr (std::is_base_of_v<Object, T>) {
            return static_cast<T*>(object);
        } else {
            return dynamic_cast<T*>(object);
        }
    }
    T* operator->() const {
        T* object = Get();
        if (!object) throw std::logic_error("Ref: the referenced object has been destroyed or was never set");
        return object;
    }
    T& operator*() const { return *operator->(); }

    friend bool operator==(const Ref& ref, std::nullptr_t) { return !ref.alive(); }

private:
    static const Object* ToObject(T* object) {
        if (!object) return nullptr;
        if constexpr (std::is_base_of_v<Object, T>) {
            return object;
        } else {
            return dynamic_cast<const Object*>(object);
        }
    }
};

inline bool operator==(const RefBase& a, const RefBase& b) { return a.id() == b.id(); }

}  // namespace Engine

template <class T>
struct std::hash<Engine::Ref<T>> {
    std::size_t operator()(const Engine::Ref<T>& ref) const noexcept {
        return std::hash<Engine::InstanceId>{}(ref.id());
    }
};
