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
    bool hidden_ = false;  // gone for searches (destruction requested or running)
    bool dying_ = false;   // teardown callbacks are running or done
};

namespace Detail {

struct ComponentAccess {
    static SceneObject*& Owner(Component& c) { return c.owner_; }
    static CloneFn& Clone(Component& c) { return c.cloneFn_; }
    static CloneFn CloneOf(const Component& c) { return c.cloneFn_; }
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

}  // namespace Detail

}  // namespace Engine
