#pragma once
// SceneObject: a node of a scene: a Transform, components, children, activity, layer and tag.
//
// Ownership: a scene owns its root objects, an object owns its components and its children.
// Anything else refers to objects through Ref<T> and keeps no raw pointer beyond the current call.
//
// Creation: SceneObject::Create(name, parent) makes an active object with only a Transform, as
// the last child of parent, or as the last root of the creation scene: the scene being built or
// activated when called from a scene builder or from a callback of that activation, else the
// active scene (an empty scene "Untitled" is made when no scene is loaded).
//
// Activity: SetActive sets the own flag (activeSelf); activeInHierarchy is true when the object
// and all its ancestors are active and its scene has finished building. A change runs, inside
// the call, Awake/OnEnable (becoming active) or OnDisable (becoming inactive) of every behaviour
// concerned (order: see Behaviour.h); deactivation also ends every routine hosted on the
// deactivated objects.
//
// Components: AddComponent<T>(args...) constructs T, attaches it as the last component and, when
// the object is active in the hierarchy, runs its Awake and OnEnable inside the call; on an
// inactive object they wait until the object is first active. It returns null when the component
// was destroyed by its own Awake or OnEnable, and on an object that is being destroyed (error log).
//
// Lookups (T may be a component class or an interface; matching is dynamic_cast): components
// that are being destroyed, and objects being destroyed with their whole subtree, are skipped
// by every lookup from the moment Destroy (without delay) is called.
// - GetComponent<T>/GetComponents<T>: this object's components in order, whatever its activity.
// - GetComponent(s)InChildren<T>(includeInactive): this object first, then its descendants depth
//   first in child order; objects not active in the hierarchy (and so their subtrees) are skipped
//   unless includeInactive.
// - GetComponent(s)InParent<T>(includeInactive): this object, then its ancestors upwards, skipping
//   inactive ones unless includeInactive.
// - Object::FindObjectOfType<T>/FindObjectsOfType<T>(includeInactive): over every loaded scene in
//   load order and then the kept objects (DontDestroyOnLoad), each scene's roots in order, each
//   root depth first with the object itself first, components in order; only objects active in
//   the hierarchy unless includeInactive. Scenes still being built are not searched.
//
// Instantiate(original, parent, instantiateInWorldSpace = false) and
// Instantiate(original, position, rotation, parent):
// - Deep copy of a scene object with all its components (their copy constructors copy the field
//   values) and children, in the same order; activity, layer, tag and hide flags are copied. The
//   copy of the root is named "<name> (Clone)" and placed as the last child of parent (or last
//   root of the creation scene). With a component as original, the copy of its object is made and
//   the copy of that component is returned (null only when the copy's own Awake/OnEnable destroyed
//   it); a component that is destroyed or being destroyed makes Instantiate throw
//   std::logic_error before anything is copied, since it would have no copy.
// - Pose: the local pose of the original under the new parent; with instantiateInWorldSpace the
//   world pose of the original; with a position and rotation, that world pose (local scale from
//   the original).
// - Every Ref copied along with the components that points into the original hierarchy (the
//   objects, their transforms, their components) is pointed at the corresponding copy; Refs to
//   anything outside it are left as they are.
// - When the copy lands active in the hierarchy its Awake/OnEnable run inside the call. A
//   template is usually kept as an active object under an inactive holder, so that copies of it
//   land active.
// - A component whose class is not copy-constructible makes Instantiate throw std::logic_error.
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

namespace Engine {

class Scene;
class SceneObject;
class Behaviour;

namespace Detail {
struct SceneObjectAccess;
void AttachNewComponent(SceneObject& object, std::unique_ptr<Component> component, CloneFn clone,
                        std::uint32_t classId);
SceneObject* CloneHierarchy(const SceneObject& original, Transform* parent, bool worldSpace,
                            const Vector3* position, const Quaternion* rotation);
// Clones the component's scene object and returns the copy of that very component (found through
// the clone's map of originals to copies), or null when the copy's own start-up destroyed it.
Component* CloneComponentHierarchy(const Component& original, Transform* parent, bool worldSpace,
                                   const Vector3* position, const Quaternion* rotation);
int IndexOfComponent(const SceneObject& object, const Component& component);
// Records which frame phases a new behaviour of class T takes part in (defined in Behaviour.h).
template <class T>
void NoteBehaviourPhases(Component& component);
Component* ComponentAt(const SceneObject& object, int index);
std::vector<const SceneObject*> SearchRoots();
}  // namespace Detail

class SceneObject final : public Object {
public:
    ~SceneObject() override;

    static SceneObject* Create(std::string name = "New Object", Transform* parent = nullptr);
    // The same with a Transform subclass (e.g. a rectangle transform of the UI toolkit).
    template <class TransformT>
    static SceneObject* CreateWithTransform(std::string name, Transform* parent = nullptr);

    Transform* transform() const { return transform_; }
    // Null for an object that has been destroyed.
    Scene* scene() const { return scene_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }

    // True from Destroy() (without delay) on: hidden from every lookup.
    bool IsBeingDestroyed() const { return hidden_; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args);

    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    // f(T&) on each of this object's components of type T, in order, as GetComponents lists them
    // (without making the list).
    template <class T, class F>
    void ForEachComponent(F&& f) const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // f(T&) on each component of type T of this subtree, in the order GetComponentsInChildren
    // lists them (without making the list); f must leave the subtree as it is.
    template <class T, class F>
    void ForEachComponentInChildren(bool includeInactive, F&& f) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInParent(bool includeInactive = false) const;

    int componentCount() const { return static_cast<int>(components_.size()); }

private:
    friend struct Detail::SceneObjectAccess;

    SceneObject(std::string name, std::unique_ptr<Transform> transform);
    static SceneObject* CreateInternal(std::string name, Transform* parent, std::unique_ptr<Transform> transform);

    // Visits the components of this subtree in search order; stops when f returns false.
    template <class F>
    bool VisitInChildren(bool includeInactive, F&& f) const;

    std::vector<std::unique_ptr<Component>> components_;  // [0] is the transform
    std::vector<std::unique_ptr<SceneObject>> children_;
    Transform* transform_ = nullptr;
    SceneObject* parent_ = nullptr;
    Scene* scene_ = nullptr;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool hidden_ = false;
    bool dying_ = false;
};

namespace Detail {

struct SceneObjectAccess {
    static std::vector<std::unique_ptr<Component>>& Components(SceneObject& o) { return o.components_; }
    static const std::vector<std::unique_ptr<Component>>& Components(const SceneObject& o) { return o.components_; }
    static std::vector<std::unique_ptr<SceneObject>>& Children(SceneObject& o) { return o.children_; }
    static const std::vector<std::unique_ptr<SceneObject>>& Children(const SceneObject& o) { return o.children_; }
    static SceneObject*& Parent(SceneObject& o) { return o.parent_; }
    static Scene*& OwnerScene(SceneObject& o) { return o.scene_; }
    static bool& ActiveSelf(SceneObject& o) { return o.activeSelf_; }
    static bool& ActiveInHierarchy(SceneObject& o) { return o.activeInHierarchy_; }
    static bool& Hidden(SceneObject& o) { return o.hidden_; }
    static bool& Dying(SceneObject& o) { return o.dying_; }
    static bool IsHidden(const SceneObject& o) { return o.hidden_; }
    static bool IsDying(const SceneObject& o) { return o.dying_; }
    static SceneObject* Make(std::string name, std::unique_ptr<Transform> transform) {
        return new SceneObject(std::move(name), std::move(transform));
    }
};

template <class T>
T* MatchComponent(const std::unique_ptr<Component>& c) {
    if (ComponentAccess::IsHidden(*c)) return nullptr;
    return CastComponent<T>(c.get());
}

}  // namespace Detail

template <class TransformT>
SceneObject* SceneObject::CreateWithTransform(std::string name, Transform* parent) {
    static_assert(std::is_base_of_v<Transform, TransformT>);
    auto transform = std::make_unique<TransformT>();
    Detail::ComponentAccess::Clone(*transform) = Detail::CloneFunctionOf<TransformT>();
    Detail::ComponentAccess::ClassId(*transform) = Detail::ComponentClassId<TransformT>();
    return CreateInternal(std::move(name), parent, std::move(transform));
}

template <class T, class... Args>
T* SceneObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a component class");
    static_assert(!std::is_base_of_v<Transform, T>, "every scene object has exactly one Transform");
    if (dying_ || hidden_) {
        Log::Error("AddComponent refused: the scene object is being destroyed", this);
        return nullptr;
    }
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    if constexpr (std::is_base_of_v<Behaviour, T>) Detail::NoteBehaviourPhases<T>(*component);
    Ref<T> added(component.get());
    Detail::AttachNewComponent(*this, std::move(component), Detail::CloneFunctionOf<T>(), Detail::ComponentClassId<T>());
    return added.Get();
}

template <class T>
T* SceneObject::GetComponent() const {
    for (const auto& c : components_) {
        if (T* found = Detail::MatchComponent<T>(c)) return found;
    }
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponents() const {
    std::vector<T*> result;
    for (const auto& c : components_) {
        if (T* found = Detail::MatchComponent<T>(c)) result.push_back(found);
    }
    return result;
}

template <class T, class F>
void SceneObject::ForEachComponent(F&& f) const {
    for (std::size_t i = 0; i < components_.size(); ++i) {
        if (T* found = Detail::MatchComponent<T>(components_[i])) f(*found);
    }
}

template <class F>
bool SceneObject::VisitInChildren(bool includeInactive, F&& f) const {
    if (hidden_) return true;
    if (!includeInactive && !activeInHierarchy_) return true;
    for (const auto& c : components_) {
        if (Detail::ComponentAccess::IsHidden(*c)) continue;
        if (!f(*c)) return false;
    }
    for (const auto& child : children_) {
        if (!child->VisitInChildren(includeInactive, f)) return false;
    }
    return true;
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
    T* result = nullptr;
    VisitInChildren(includeInactive, [&](Component& c) {
        result = Detail::CastComponent<T>(&c);
        return result == nullptr;
    });
    return result;
}

template <class T>
std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> result;
    ForEachComponentInChildren<T>(includeInactive, [&](T& found) { result.push_back(&found); });
    return result;
}

template <class T, class F>
void SceneObject::ForEachComponentInChildren(bool includeInactive, F&& f) const {
    VisitInChildren(includeInactive, [&](Component& c) {
        if (T* found = Detail::CastComponent<T>(&c)) f(*found);
        return true;
    });
}

template <class T>
T* SceneObject::GetComponentInParent(bool includeInactive) const {
    for (const SceneObject* o = this; o; o = o->parent_) {
        if (o->hidden_ || (!includeInactive && !o->activeInHierarchy_)) continue;
        if (T* found = o->GetComponent<T>()) return found;
    }
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponentsInParent(bool includeInactive) const {
    std::vector<T*> result;
    for (const SceneObject* o = this; o; o = o->parent_) {
        if (o->hidden_ || (!includeInactive && !o->activeInHierarchy_)) continue;
        for (T* found : o->GetComponents<T>()) result.push_back(found);
    }
    return result;
}

// Component forwarding.
template <class T>
T* Component::GetComponent() const { return owner_ ? owner_->GetComponent<T>() : nullptr; }
template <class T>
std::vector<T*> Component::GetComponents() const {
    return owner_ ? owner_->GetComponents<T>() : std::vector<T*>{};
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return owner_ ? owner_->GetComponentInChildren<T>(includeInactive) : nullptr;
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return owner_ ? owner_->GetComponentsInChildren<T>(includeInactive) : std::vector<T*>{};
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return owner_ ? owner_->GetComponentInParent<T>(includeInactive) : nullptr;
}
template <class T>
std::vector<T*> Component::GetComponentsInParent(bool includeInactive) const {
    return owner_ ? owner_->GetComponentsInParent<T>(includeInactive) : std::vector<T*>{};
}

// Object's static helpers.
template <class T>
T* Object::FindObjectOfType(bool includeInactive) {
    for (const SceneObject* root : Detail::SearchRoots()) {
        if (T* found = root->GetComponentInChildren<T>(includeInactive)) return found;
    }
    return nullptr;
}

template <class T>
std::vector<T*> Object::FindObjectsOfType(bool includeInactive) {
    std::vector<T*> result;
    for (const SceneObject* root : Detail::SearchRoots()) {
        for (T* found : root->GetComponentsInChildren<T>(includeInactive)) result.push_back(found);
    }
    return result;
}

template <class T>
T* Object::Instantiate(const T& original, Transform* parent, bool instantiateInWorldSpace) {
    if constexpr (std::is_same_v<T, SceneObject>) {
        return Detail::CloneHierarchy(original, parent, instantiateInWorldSpace, nullptr, nullptr);
    } else {
        static_assert(std::is_base_of_v<Component, T>, "Instantiate copies scene objects and components");
        return dynamic_cast<T*>(
            Detail::CloneComponentHierarchy(original, parent, instantiateInWorldSpace, nullptr, nullptr));
    }
}

template <class T>
T* Object::Instantiate(const T& original, const Vector3& position, const Quaternion& rotation, Transform* parent) {
    if constexpr (std::is_same_v<T, SceneObject>) {
        return Detail::CloneHierarchy(original, parent, false, &position, &rotation);
    } else {
        static_assert(std::is_base_of_v<Component, T>, "Instantiate copies scene objects and components");
        return dynamic_cast<T*>(Detail::CloneComponentHierarchy(original, parent, false, &position, &rotation));
    }
}

}  // namespace Engine
