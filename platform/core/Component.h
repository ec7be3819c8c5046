#pragma once
// Component: a piece of behaviour or data attached to one scene object, which owns it.
//
// Contract:
// - A component belongs to exactly one scene object for its whole life (sceneObject() is never
//   null while it is alive); its name is its scene object's name, and renaming it renames the
//   object, so its log text is "object name (Full.Type)".
// - Components are created only by SceneObject::AddComponent<T>() (or cloned by Instantiate); a
//   component class must be copy-constructible to be cloned. Its copy constructor copies the
//   field values only: the copy gets a new identity and no owner, and the engine attaches it.
// - The lookup helpers forward to the scene object (see SceneObject.h for the search rules).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Ref.h"

namespace Engine {

class SceneObject;
class Transform;
class Component;

namespace Detail {
using CloneFn = std::unique_ptr<Component> (*)(const Component&);
struct ComponentAccess;

// A small number per concrete component class, handed out the first time the class is attached
// (0 means "not known": lookups then fall back to dynamic_cast).
std::uint32_t NextComponentClassId();
template <class T>
std::uint32_t ComponentClassId() {
    static const std::uint32_t id = NextComponentClassId();
    return id;
}
}  // namespace Detail

class Component : public Object {
public:
    ~Component() override;

    SceneObject* sceneObject() const { return owner_; }
    Transform* transform() const;

    const std::string& name() const override;
    void SetName(std::string name) override;

    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInParent(bool includeInactive = false) const;

    // True from Destroy() (without delay) on: the component is hidden from every lookup.
    bool IsBeingDestroyed() const { return hidden_; }

protected:
    Component() = default;
    Component(const Component& other);

private:
    friend struct Detail::ComponentAccess;

    SceneObject* owner_ = nullptr;
    Detail::CloneFn cloneFn_ = nullptr;
    std::uint32_t classId_ = 0;  // the concrete class, see ComponentClassId
    bool hidden_ = false;  // gone for searches (destruction requested or running)
    bool dying_ = false;   // teardown callbacks are running or done
};

namespace Detail {

struct ComponentAccess {
    static SceneObject*& Owner(Component& c) { return c.owner_; }
    static CloneFn& Clone(Component& c) { return c.cloneFn_; }
    static CloneFn CloneOf(const Component& c) { return c.cloneFn_; }
    static std::uint32_t& ClassId(Component& c) { return c.classId_; }
    static std::uint32_t ClassIdOf(const Component& c) { return c.classId_; }
    static bool& Hidden(Component& c) { return c.hidden_; }
    static bool& Dying(Component& c) { return c.dying_; }
    static bool IsHidden(const Component& c) { return c.hidden_; }
    static bool IsDying(const Component& c) { return c.dying_; }
};

template <class T>
std::unique_ptr<Component> CloneComponent(const Component& source) {
    return std::make_unique<T>(static_cast<const T&>(source));
}

template <class T>
constexpr CloneFn CloneFunctionOf() {
    if constexpr (std::is_copy_constructible_v<T>) {
        return &CloneComponent<T>;
    } else {
        return nullptr;
    }
}

// Lookups by type without dynamic_cast: for each queried type Q, a table indexed by the concrete
// class id holds where the Q part of such a component lies relative to its Component part (a
// fixed distance for every object of one concrete class), or that the class is not a Q. Each
// entry is learnt once with a dynamic_cast on the first component of that class seen by a Q
// lookup; from then on a match costs an array read. Lookups run on the main thread.
inline constexpr std::int32_t kCastUnknown = INT32_MIN;
inline constexpr std::int32_t kCastNone = INT32_MIN + 1;

struct CastTable {
    std::vector<std::int32_t> offsets;  // by class id
};

template <class Q>
CastTable& CastTableOf() {
    static CastTable table;
    return table;
}

template <class Q>
[[gnu::noinline]] Q* LearnCast(Component* c, std::uint32_t id) {
    Q* q = dynamic_cast<Q*>(c);
    auto& offsets = CastTableOf<Q>().offsets;
    if (offsets.size() <= id) offsets.resize(id + 1, kCastUnknown);
    if (q) {
        const auto distance = reinterpret_cast<const char*>(q) - reinterpret_cast<const char*>(c);
        offsets[id] = static_cast<std::int32_t>(distance);
    } else {
        offsets[id] = kCastNone;
    }
    return q;
}

// dynamic_cast<Q*>(c) for a component of a known class, by the table.
template <class Q>
Q* CastComponent(Component* c) {
    if constexpr (std::is_same_v<Q, Component>) {
        return c;
    } else {
        const std::uint32_t id = ComponentAccess::ClassIdOf(*c);
        if (id == 0) return dynamic_cast<Q*>(c);
        const auto& offsets = CastTableOf<Q>().offsets;
        if (id < offsets.size()) {
            const std::int32_t offset = offsets[id];
            if (offset == kCastNone) return nullptr;
            if (offset != kCastUnknown) return reinterpret_cast<Q*>(reinterpret_cast<char*>(c) + offset);
        }
        return LearnCast<Q>(c, id);
    }
}

}  // namespace Detail

}  // namespace Engine
