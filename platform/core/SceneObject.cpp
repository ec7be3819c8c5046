/*
 * Creates, activates, keeps and clones scene objects, and attaches components to them. Each object
 * owns its components and children, with the transform in the first component slot. Cloning has
 * two phases: CloneNode copies the tree and records every original with its copy while the Refs
 * copied on the thread are collected, then Clone redirects those Refs, attaches the new root and
 * activates it. That order matters, because activation can run user code, which must find
 * references, pose and activity already settled.
 */
#include "platform/core/SceneObject.h"

#include <fmt/format.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/CoreState.h"
#include "platform/core/Lifecycle.h"
#include "platform/core/SceneManager.h"
#include "platform/core/SceneSearch.h"

namespace Engine {

namespace {
using SO = Detail::SceneObjectAccess;
using CA = Detail::ComponentAccess;
}  // namespace

SceneObject::SceneObject(std::string name, std::unique_ptr<Transform> transform) : Object(std::move(name)) {
    // The raw pointer is taken before ownership moves into components_. The transform must not be
    // null and must stay in slot 0, since CloneNode copies it separately and starts its component
    // loop at 1.
    transform_ = transform.get();
    CA::Owner(*transform) = this;
    components_.push_back(std::move(transform));
}

SceneObject::~SceneObject() {
    // Children first, then components from the last to the transform, so that nothing outlives
    // what it was attached to.
    while (!children_.empty()) children_.pop_back();
    while (!components_.empty()) components_.pop_back();
}

SceneObject* SceneObject::Create(std::string name, Transform* parent) {
    return CreateInternal(std::move(name), parent, nullptr);
}

SceneObject* SceneObject::CreateInternal(std::string name, Transform* parent, std::unique_ptr<Transform> transform) {
    if (!transform) {
        transform = std::make_unique<Transform>();
        // The transform does not pass through AttachNewComponent, so its clone function and class
        // id are set here. A transform supplied by the caller is used with what it already
        // carries.
        CA::Clone(*transform) = Detail::CloneFunctionOf<Transform>();
        CA::ClassId(*transform) = Detail::ComponentClassId<Transform>();
    }
    std::unique_ptr<SceneObject> object(new SceneObject(std::move(name), std::move(transform)));
    SceneObject* raw = object.get();
    SceneObject* parentObject = parent ? parent->sceneObject() : nullptr;
    // A parent that is no longer alive counts as none, and the object becomes a root of the
    // creation scene.
    if (parentObject && !parentObject->IsAlive()) parentObject = nullptr;
    Detail::AttachObject(std::move(object), parentObject, parentObject ? nullptr : Detail::CreationScene());
    Detail::PropagateActivity(*raw);
    return raw;
}

void SceneObject::SetActive(bool active) {
    if (dying_ || activeSelf_ == active) return;
    Detail::CallbackScope scope;
    // Only a change of the effective state activates or deactivates anything. Under an inactive
    // parent, switching activeSelf from false to true leaves activeInHierarchy false, so the call
    // ends after the propagation.
    bool was = activeInHierarchy_;
    activeSelf_ = active;
    Detail::PropagateActivity(*this);
    if (was == activeInHierarchy_) return;
    if (activeInHierarchy_) {
        Detail::ActivateSubtree(*this);
    } else {
        Detail::DeactivateSubtree(*this);
    }
}

void Object::DontDestroyOnLoad(Object* object) {
    if (!object || !object->IsAlive()) return;
    SceneObject* target = dynamic_cast<SceneObject*>(object);
    if (!target) {
        // A component stands for the object it sits on, so the whole object is kept.
        if (auto* component = dynamic_cast<Component*>(object)) target = component->sceneObject();
    }
    if (!target) {
        Log::Warning("DontDestroyOnLoad: only scene objects and components can be kept", object);
        return;
    }
    if (SO::Parent(*target)) {
        Log::Warning("DontDestroyOnLoad: only root objects can be kept across scene loads", target);
        return;
    }
    Detail::CoreState& core = Detail::Core();
    // The kept scene is made on first use and lives in core.kept, outside core.scenes. A Single
    // load unloads what it finds in core.scenes, which is why objects moved here survive it.
    if (!core.kept) {
        core.kept.reset(Detail::SceneAccess::Make("DontDestroyOnLoad", core.nextSceneHandle++, true));
        Detail::SceneAccess::StateOf(*core.kept) = Detail::SceneAccess::State::Loaded;
    }
    if (target->scene() == core.kept.get()) return;
    // Ownership passes from the old scene to the kept one through this local pointer; if nothing
    // could be detached, there is nothing to move.
    std::unique_ptr<SceneObject> owned = Detail::DetachObject(*target);
    if (!owned) return;
    Detail::AttachObject(std::move(owned), nullptr, core.kept.get());
}

namespace Detail {

void AttachNewComponent(SceneObject& object, std::unique_ptr<Component> component, CloneFn clone,
                        std::uint32_t classId) {
    CallbackScope scope;
    // The reference is taken before the pointer moves into the list and stays valid, because the
    // component itself does not move. Owner, clone function and class id are set before Reconcile
    // deals with the behaviour.
    Component& c = *component;
    CA::Owner(c) = &object;
    CA::Clone(c) = clone;
    CA::ClassId(c) = classId;
    SO::Components(object).push_back(std::move(component));
    // A behaviour is noted even when its object is inactive, but it is reconciled at once only
    // when the object is active in the hierarchy.
    if (CastComponent<Behaviour>(&c)) NoteJoining(object);
    if (auto* behaviour = CastComponent<Behaviour>(&c); behaviour && object.activeInHierarchy()) {
        Reconcile(*behaviour);
    }
}

// The position counts hidden components and the transform, which is 0. It therefore need not match
// the position in a clone, where hidden components are left out.
int IndexOfComponent(const SceneObject& object, const Component& component) {
    const auto& list = SO::Components(object);
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].get() == &component) return static_cast<int>(i);
    }
    throw std::logic_error("Instantiate: the component is not attached to its scene object");
}

// An index out of range, negative ones included, gives null, whereas IndexOfComponent throws for a
// component it cannot find.
Component* ComponentAt(const SceneObject& object, int index) {
    const auto& list = SO::Components(object);
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return nullptr;
    return list[static_cast<std::size_t>(index)].get();
}

std::vector<const SceneObject*> SearchRoots() {
    std::vector<const SceneObject*> roots;
    SearchRootsInto(roots);
    return roots;
}

// Clears the caller's vector but keeps its capacity, so repeated searches can reuse it. Roots come
// in scene load order, with those of the kept scene last.
void SearchRootsInto(std::vector<const SceneObject*>& roots) {
    CoreState& core = Core();
    roots.clear();
    for (const auto& scene : core.scenes) {
        if (!SceneAccess::IsLive(*scene)) continue;
        for (const auto& root : SceneAccess::Roots(*scene)) roots.push_back(root.get());
    }
    if (core.kept) {
        for (const auto& root : SceneAccess::Roots(*core.kept)) roots.push_back(root.get());
    }
}

namespace {

// Each original with its copy, sorted by original once the copying is done.
using CloneMap = std::vector<std::pair<const Object*, Object*>>;

// A binary search, so the map must already be sorted with the same std::less order; that also
// gives unrelated pointers a consistent order. Null means the object is not part of the copied
// hierarchy.
Object* CopyOf(const CloneMap& map, const Object* original) {
    auto it = std::lower_bound(map.begin(), map.end(), original,
                               [](const auto& entry, const Object* key) { return std::less<const Object*>()(entry.first, key); });
    return it != map.end() && it->first == original ? it->second : nullptr;
}

// What one clone works in, kept for the next clone so that a clone of a known size allocates
// only its objects: one per nesting level, since a copied component may instantiate in turn.
struct CloneWork {
    CloneMap map;
    std::vector<RefBase*> copiedRefs;
};

class CloneWorkScope {
public:
    CloneWorkScope() {
        // Levels are held by pointer, so when a nested clone grows this vector, the CloneWork that
        // the outer clone refers to stays where it is. An outer clone uses level 0 and one started
        // inside it level 1; the next outer clone takes level 0 again.
        if (depth_ == levels_.size()) levels_.push_back(std::make_unique<CloneWork>());
        work_ = levels_[depth_++].get();
    }
    ~CloneWorkScope() {
        // Clearing keeps the capacity, which is what lets the next clone at this level avoid
        // allocating. It also runs when a clone throws, so no stale pointers remain.
        work_->map.clear();
        work_->copiedRefs.clear();
        --depth_;
    }
    CloneWorkScope(const CloneWorkScope&) = delete;
    CloneWorkScope& operator=(const CloneWorkScope&) = delete;
    CloneWork& work() { return *work_; }

private:
    static thread_local std::vector<std::unique_ptr<CloneWork>> levels_;
    static thread_local std::size_t depth_;
    CloneWork* work_;
};

thread_local std::vector<std::unique_ptr<CloneWork>> CloneWorkScope::levels_;
thread_local std::size_t CloneWorkScope::depth_ = 0;

// Copies one object and, by recursion, its subtree, without attaching it to a scene or activating
// it. If a component cannot be copied, the exception unwinds through the owning pointers and the
// partial copy is freed.
std::unique_ptr<SceneObject> CloneNode(const SceneObject& source, CloneMap& map) {
    const Transform& sourceTransform = *source.transform();
    CloneFn transformClone = CA::CloneOf(sourceTransform);
    std::unique_ptr<Component> transformCopy = transformClone ? transformClone(sourceTransform)
                                                              : std::make_unique<Transform>(sourceTransform);
    // The cast relies on a transform's clone function producing a Transform. Ownership is released
    // and taken up again in the same statement.
    std::unique_ptr<Transform> transform(static_cast<Transform*>(transformCopy.release()));
    CA::Clone(*transform) = transformClone;
    // A copy is of its original's class (a plain Transform when the class cannot be copied).
    CA::ClassId(*transform) = transformClone ? CA::ClassIdOf(sourceTransform) : ComponentClassId<Transform>();
    std::unique_ptr<SceneObject> node(SO::Make(source.name(), std::move(transform)));
    // Only the object's own flag is copied; the effective activity depends on the new parent and
    // is worked out by PropagateActivity in Clone.
    SO::ActiveSelf(*node) = source.activeSelf();
    node->SetLayer(source.layer());
    node->SetTag(source.tag());
    node->SetHideFlags(source.hideFlags());
    // The object and its transform are recorded separately, because a Ref may point at either of
    // them.
    map.emplace_back(&source, node.get());
    map.emplace_back(&sourceTransform, node->transform());
    const auto& components = SO::Components(source);
    for (std::size_t i = 1; i < components.size(); ++i) {
        const Component& original = *components[i];
        // Tested before the clone function, so a hidden component that cannot be copied does not
        // make the whole clone fail.
        if (CA::IsHidden(original)) continue;
        CloneFn clone = CA::CloneOf(original);
        if (!clone) {
            throw std::logic_error(fmt::format("Instantiate: {} cannot be copied (its class is not copy-constructible)",
                                               original.TypeFullName()));
        }
        std::unique_ptr<Component> copy = clone(original);
        CA::Owner(*copy) = node.get();
        CA::Clone(*copy) = clone;
        CA::ClassId(*copy) = CA::ClassIdOf(original);
        map.emplace_back(&original, copy.get());
        SO::Components(*node).push_back(std::move(copy));
    }
    for (const auto& child : SO::Children(source)) {
        if (SO::IsHidden(*child)) continue;
        std::unique_ptr<SceneObject> childCopy = CloneNode(*child, map);
        // Linked directly instead of through AttachObject, since the tree belongs to no scene yet;
        // Clone attaches it once, by its root.
        SO::Parent(*childCopy) = node.get();
        SO::Children(*node).push_back(std::move(childCopy));
    }
    return node;
}

// Registers the Refs copied on this thread for as long as it lives.
class CloneRefScope {
public:
    // The previous registry is put back afterwards, so a clone started while another is copying
    // collects its own Refs and leaves the outer list alone.
    CloneRefScope() : previous_(t_cloneRefs) { t_cloneRefs = &registry_; }
    ~CloneRefScope() { t_cloneRefs = previous_; }
    CloneRefRegistry& registry() { return registry_; }

private:
    CloneRefRegistry registry_;
    CloneRefRegistry* previous_;
};

// Divides each axis separately. A zero divisor leaves the value as it is: 6 over 2 gives 3, while
// 6 over 0 gives 6 instead of infinity.
Vector3 DivideScale(const Vector3& a, const Vector3& b) {
    auto div = [](float x, float y) { return y == 0.0f ? x : x / y; };
    return {div(a.x, b.x), div(a.y, b.y), div(a.z, b.z)};
}

// The copy of `original`, and of `wanted` (an object inside it) in *wantedCopy when asked for.
SceneObject* Clone(const SceneObject& original, Transform* parent, bool worldSpace, const Vector3* position,
                   const Quaternion* rotation, const Object* wanted, Ref<Object>* wantedCopy) {
    if (!original.IsAlive()) throw std::logic_error("Instantiate: the original has been destroyed");
    // A Ref rather than a raw pointer, because callbacks run during activation may destroy the
    // copy before it is returned. The inner block ends the callback scope before the Ref is read.
    Ref<SceneObject> result;
    {
        CallbackScope scope;
        CloneWorkScope workScope;
        CloneMap& map = workScope.work().map;
        std::vector<RefBase*>& copiedRefs = workScope.work().copiedRefs;
        std::unique_ptr<SceneObject> root;
        {
            CloneRefScope refs;
            root = CloneNode(original, map);
            // The registry ends with this block, so its list is copied into the work space first.
            // Collecting covers only CloneNode; Refs copied later are not remapped.
            copiedRefs.assign(refs.registry().refs.begin(), refs.registry().refs.end());
        }
        // Must come before the first CopyOf, which searches by order.
        std::sort(map.begin(), map.end(), [](const auto& a, const auto& b) { return std::less<const Object*>()(a.first, b.first); });
        for (RefBase* ref : copiedRefs) {
            Object* target = RefRemap::Target(*ref);
            if (!target) continue;
            // A Ref to an object inside the original now points at that object's copy. One to an
            // object outside, such as a shared target elsewhere in the scene, has no entry and
            // keeps its target.
            if (Object* copy = CopyOf(map, target)) RefRemap::Retarget(*ref, *copy);
        }
        if (wanted && wantedCopy) {
            // Looked up, not counted: the copy leaves out hidden components, so positions differ.
            *wantedCopy = CopyOf(map, wanted);
        }
        SceneObject* copy = root.get();
        // Only the root is renamed: Crate becomes Crate (Clone), while its children keep their
        // names.
        copy->SetName(original.name() + " (Clone)");
        SceneObject* parentObject = parent && parent->IsAlive() ? parent->sceneObject() : nullptr;
        Transform& t = *copy->transform();
        Detail::AttachObject(std::move(root), parentObject, parentObject ? nullptr : CreationScene());
        // Both values are needed; a position without a rotation is ignored. When neither branch
        // applies, the copied local values stand, relative to the new parent if there is one.
        if (position && rotation) {
            t.SetPositionAndRotation(*position, *rotation);
        } else if (worldSpace && parentObject) {
            const Transform& source = *original.transform();
            t.SetPositionAndRotation(source.position(), source.rotation());
            // Keeps the apparent size under a scaled parent: a source with world scale 6 below a
            // parent with world scale 2 gets local scale 3.
            t.SetLocalScale(DivideScale(source.lossyScale(), parentObject->transform()->lossyScale()));
        }
        // Comes after attaching and posing, so the activity reflects the new parent and behaviours
        // that wake see the final position.
        PropagateActivity(*copy);
        result = copy;
        if (copy->activeInHierarchy()) ActivateSubtree(*copy);
    }
    return result.Get();
}

}  // namespace

SceneObject* CloneHierarchy(const SceneObject& original, Transform* parent, bool worldSpace, const Vector3* position,
                            const Quaternion* rotation) {
    return Clone(original, parent, worldSpace, position, rotation, nullptr, nullptr);
}

Component* CloneComponentHierarchy(const Component& original, Transform* parent, bool worldSpace,
                                   const Vector3* position, const Quaternion* rotation) {
    if (!original.IsAlive() || CA::IsDying(original)) {
        throw std::logic_error("Instantiate: the component has been destroyed");
    }
    if (CA::IsHidden(original)) throw std::logic_error("Instantiate: the component is being destroyed");
    const SceneObject* source = original.sceneObject();
    if (!source) throw std::logic_error("Instantiate: the component has no scene object");
    // Filled in before the copy is activated, and a Ref for the same reason as in Clone: callbacks
    // may destroy the component before it is read.
    Ref<Object> copy;
    // The whole scene object is cloned, with its children, not just the component; the map then
    // leads from the original component to its copy.
    Clone(*source, parent, worldSpace, position, rotation, &original, &copy);
    return dynamic_cast<Component*>(copy.Get());
}

}  // namespace Detail

}  // namespace Engine
