/*
 * Walks and edits the object tree and derives world poses from local ones. The tree is not stored
 * here: parents, child lists and root lists belong to the scene objects and scenes, and every step
 * goes through the owning object. A setter changes only local values and marks the cached world
 * matrix and rotation of the subtree stale; the next read rebuilds them, pulling the ancestors up
 * to date first. Reparenting combines both halves: it records the world pose, moves the object's
 * ownership, restores the pose in local terms and then settles activity.
 */
#include "platform/core/Transform.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "platform/core/Lifecycle.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

namespace Engine {

namespace {

using SO = Detail::SceneObjectAccess;

// Yields the list that owns the object: the parent's children, or the scene's roots when there is
// no parent. Null means it is in neither, which callers treat as index 0 or nothing to move.
std::vector<std::unique_ptr<SceneObject>>* SiblingList(SceneObject& object) {
    if (SceneObject* parent = SO::Parent(object)) return &SO::Children(*parent);
    if (Scene* scene = SO::OwnerScene(object)) return &Detail::SceneAccess::Roots(*scene);
    return nullptr;
}

Vector3 DivideScale(const Vector3& a, const Vector3& b) {
    // A zero divisor leaves the value as it is, so 6 over 2 gives 3 but 6 over 0 gives 6 rather
    // than infinity, which would spoil every matrix built from it.
    auto div = [](float x, float y) { return y == 0.0f ? x : x / y; };
    return {div(a.x, b.x), div(a.y, b.y), div(a.z, b.z)};
}

}  // namespace

Transform* Transform::parent() const {
    SceneObject* owner = sceneObject();
    SceneObject* p = owner ? SO::Parent(*owner) : nullptr;
    return p ? p->transform() : nullptr;
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (Transform* p = t->parent()) t = p;
    return const_cast<Transform*>(t);
}

bool Transform::IsChildOf(const Transform* ancestor) const {
    if (!ancestor) return false;
    // The walk starts at this transform itself, and SetParent relies on that to refuse an object
    // as its own parent.
    for (const Transform* t = this; t; t = t->parent()) {
        if (t == ancestor) return true;
    }
    return false;
}

int Transform::childCount() const {
    SceneObject* owner = sceneObject();
    return owner ? static_cast<int>(SO::Children(*owner).size()) : 0;
}

Transform* Transform::GetChild(int index) const {
    SceneObject* owner = sceneObject();
    if (!owner || index < 0 || index >= childCount()) throw std::out_of_range("Transform::GetChild: index out of range");
    return SO::Children(*owner)[static_cast<std::size_t>(index)]->transform();
}

int Transform::GetSiblingIndex() const {
    SceneObject* owner = sceneObject();
    auto* list = owner ? SiblingList(*owner) : nullptr;
    if (!list) return 0;
    for (std::size_t i = 0; i < list->size(); ++i) {
        if ((*list)[i].get() == owner) return static_cast<int>(i);
    }
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    SceneObject* owner = sceneObject();
    auto* list = owner ? SiblingList(*owner) : nullptr;
    if (!list || list->empty()) return;
    int current = GetSiblingIndex();
    // With four siblings, 9 becomes 3 and -2 becomes 0. The empty list was ruled out above, since
    // clamp needs a lower bound that is not above the upper one.
    int target = std::clamp(index, 0, static_cast<int>(list->size()) - 1);
    if (current == target) return;
    // Ownership is lifted out first, because erasing a filled slot would destroy the object. The
    // target is the final position: moving A to 2 in A B C D erases to B C D and inserts to B C A
    // D.
    std::unique_ptr<SceneObject> moving = std::move((*list)[static_cast<std::size_t>(current)]);
    list->erase(list->begin() + current);
    list->insert(list->begin() + target, std::move(moving));
    Detail::NoteLeaving(*owner);
    Detail::NoteJoining(*owner);
}

void Transform::SetAsLastSibling() { SetSiblingIndex(std::numeric_limits<int>::max()); }

Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        std::size_t slash = path.find('/');
        // For "a/b" the steps are "a", then "b" once no slash is left. A trailing slash adds no
        // step, while a leading or doubled one gives an empty step that matches only a child with
        // an empty name.
        std::string_view step = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        SceneObject* owner = current->sceneObject();
        if (!owner) return nullptr;
        const Transform* next = nullptr;
        // The first match is final, with no backtracking: if two children are called "a" and only
        // the second holds "b", "a/b" finds nothing.
        for (const auto& child : SO::Children(*owner)) {
            if (child->name() == step) {
                next = child->transform();
                break;
            }
        }
        if (!next) return nullptr;
        current = next;
    }
    // An empty path takes no step and gives null, not this transform.
    return current == this ? nullptr : const_cast<Transform*>(current);
}

void Transform::InvalidateTree() {
    worldDirty_ = true;
    SceneObject* owner = sceneObject();
    if (!owner) return;
    for (const auto& child : SO::Children(*owner)) {
        Transform* t = child->transform();
        // A child already stale is skipped with its whole subtree, which is correct only while
        // everything below a stale transform is stale too.
        if (!t->worldDirty_) t->InvalidateTree();
    }
}

void Transform::UpdateWorld() const {
    const Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    if (Transform* p = parent()) {
        // This call must come before the parent's worldRotation_ is read directly below, because
        // it refreshes both cached values. It also makes the parent current before this transform,
        // so no stale ancestor is left above a current one.
        world_ = p->localToWorldMatrix() * local;
        worldRotation_ = p->worldRotation_ * localRotation_;
    } else {
        world_ = local;
        worldRotation_ = localRotation_;
    }
    worldDirty_ = false;
}

const Matrix4x4& Transform::localToWorldMatrix() const {
    if (worldDirty_) UpdateWorld();
    return world_;
}

Matrix4x4 Transform::worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }

Vector3 Transform::position() const {
    // Needs only the parent's matrix, so this transform's own cache may stay stale.
    if (Transform* p = parent()) return p->localToWorldMatrix().MultiplyPoint3x4(localPosition_);
    return localPosition_;
}

void Transform::SetPosition(const Vector3& world) {
    if (Transform* p = parent()) {
        SetLocalPosition(p->worldToLocalMatrix().MultiplyPoint3x4(world));
    } else {
        SetLocalPosition(world);
    }
}

Quaternion Transform::rotation() const {
    if (worldDirty_) UpdateWorld();
    return worldRotation_;
}

void Transform::SetRotation(const Quaternion& world) {
    if (Transform* p = parent()) {
        // World rotation is parent times local, so local is the inverse parent times world.
        // Normalizing keeps rounding errors from building up in the stored quaternion.
        SetLocalRotation(Quaternion::Normalize(Quaternion::Inverse(p->rotation()) * world));
    } else {
        SetLocalRotation(world);
    }
}

void Transform::SetPositionAndRotation(const Vector3& position, const Quaternion& rotation) {
    SetPosition(position);
    SetRotation(rotation);
}

Vector3 Transform::lossyScale() const {
    if (!parent()) return localScale_;
    // Undoing the world rotation leaves the scale on the diagonal: a parent scaled by 2 and a
    // child by 3, both unrotated, give 6.
    Matrix4x4 scaleOnly = Matrix4x4::Rotate(Quaternion::Inverse(rotation())) * localToWorldMatrix();
    return {scaleOnly(0, 0), scaleOnly(1, 1), scaleOnly(2, 2)};
}

Vector3 Transform::TransformPoint(const Vector3& local) const { return localToWorldMatrix().MultiplyPoint3x4(local); }

Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
    return worldToLocalMatrix().MultiplyPoint3x4(world);
}

Vector3 Transform::TransformDirection(const Vector3& local) const { return rotation() * local; }

Vector3 Transform::InverseTransformDirection(const Vector3& world) const {
    return Quaternion::Inverse(rotation()) * world;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    SceneObject* object = sceneObject();
    if (!object || !object->IsAlive()) return;
    SceneObject* parentObject = newParent ? newParent->sceneObject() : nullptr;
    // Naming the current parent changes nothing, not even the sibling order; the same goes for
    // null on a root.
    if (parentObject == SO::Parent(*object)) return;
    if (SO::IsDying(*object) || (parentObject && SO::IsDying(*parentObject))) {
        Log::Error("SetParent refused: the object or the new parent is being destroyed", object);
        return;
    }
    if (newParent && newParent->IsChildOf(this)) {
        Log::Error("SetParent refused: an object cannot be parented under itself or its descendants", object);
        return;
    }
    Detail::CallbackScope scope;
    // The world pose is read while the old ancestors are still attached; after the detach it could
    // no longer be derived.
    Vector3 worldPosition = position();
    Quaternion worldRotation = rotation();
    Vector3 worldScale = lossyScale();
    bool wasActive = object->activeInHierarchy();
    Scene* scene = object->scene();
    std::unique_ptr<SceneObject> owned = Detail::DetachObject(*object);
    if (!owned) return;
    Detail::AttachObject(std::move(owned), parentObject, scene);
    if (worldPositionStays) {
        SetPositionAndRotation(worldPosition, worldRotation);
        // A world scale of 6 under a parent whose lossy scale is 2 becomes a local 3; a new root
        // takes the world scale directly.
        SetLocalScale(parentObject ? DivideScale(worldScale, parentObject->transform()->lossyScale()) : worldScale);
    }
    Detail::PropagateActivity(*object);
    // Callbacks run only if the move flipped the effective activity, for example from an active
    // parent to an inactive one.
    if (wasActive == object->activeInHierarchy()) return;
    if (object->activeInHierarchy()) {
        Detail::ActivateSubtree(*object);
    } else {
        Detail::DeactivateSubtree(*object);
    }
}

}  // namespace Engine
