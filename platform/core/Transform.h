#pragma once
// Transform: the pose of a scene object and its place in the hierarchy.
//
// Contract:
// - Every scene object has exactly one Transform, created with it and destroyed with it (it is
//   its first component; Destroy on a Transform is refused with an error).
// - The hierarchy: parent() (null for a root), ordered children (GetChild(i), childCount(),
//   sibling index get/set; SetSiblingIndex clamps to the valid range, negative means first).
//   Order matters: it is the hierarchy order of lifecycle callbacks and of every search.
// - SetParent(parent, worldPositionStays = true): a parent in another scene moves the object to
//   that scene; null makes it a root of its current scene (last root). Parenting an object under
//   itself or one of its descendants is refused with an error. With worldPositionStays the world
//   position, rotation and (as far as a scale can express it) lossy scale are kept; otherwise the
//   local values are kept. A change of activity in the hierarchy runs the usual enable or
//   disable callbacks inside the call.
// - Find("name") looks among the direct children for the first one with that name; "a/b/c" walks
//   a path of names, each step among the direct children. Null when nothing matches.
// - Local pose: localPosition, localRotation (unit quaternion), localScale. World pose:
//   position = parent's local-to-world matrix applied to localPosition; rotation = parent's
//   rotation * localRotation; lossyScale = the diagonal of (inverse world rotation * world matrix),
//   exact when no parent combines rotation with non-uniform scale.
#include <string_view>

#include "platform/core/Component.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace Engine {

namespace Detail {
struct TransformAccess;
}

class Transform : public Component {
public:
    Transform() = default;
    // The copy has the pose, not the cached world pose of the original's place.
    Transform(const Transform& other)
        : Component(other),
          localPosition_(other.localPosition_),
          localRotation_(other.localRotation_),
          localScale_(other.localScale_) {}

    Transform* parent() const;
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* root() const;
    bool IsChildOf(const Transform* parent) const;  // true for itself too

    int childCount() const;
    Transform* GetChild(int index) const;  // std::out_of_range outside 0..childCount-1
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    Transform* Find(std::string_view nameOrPath) const;

    const Vector3& localPosition() const { return localPosition_; }
    void SetLocalPosition(const Vector3& value) {
        localPosition_ = value;
        Invalidate();
    }
    const Quaternion& localRotation() const { return localRotation_; }
    void SetLocalRotation(const Quaternion& value) {
        localRotation_ = value;
        Invalidate();
    }
    const Vector3& localScale() const { return localScale_; }
    void SetLocalScale(const Vector3& value) {
        localScale_ = value;
        Invalidate();
    }
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void SetLocalEulerAngles(const Vector3& euler) { SetLocalRotation(Quaternion::Euler(euler)); }

    Vector3 position() const;
    void SetPosition(const Vector3& world);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& world);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(const Vector3& euler) { SetRotation(Quaternion::Euler(euler)); }
    void SetPositionAndRotation(const Vector3& position, const Quaternion& rotation);
    Vector3 lossyScale() const;

    const Matrix4x4& localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const;
    Vector3 TransformPoint(const Vector3& local) const;
    Vector3 InverseTransformPoint(const Vector3& world) const;
    Vector3 TransformDirection(const Vector3& local) const;  // rotation only
    Vector3 InverseTransformDirection(const Vector3& world) const;

private:
    friend struct Detail::TransformAccess;

    // The world pose is cached and recomputed on the first read after a change of this
    // transform's or an ancestor's local pose or parent. A dirty transform has only dirty
    // descendants, so that a change stops marking where it meets one already dirty.
    void Invalidate() {
        if (!worldDirty_) InvalidateTree();
    }
    void InvalidateTree();
    void UpdateWorld() const;

    Vector3 localPosition_ = Vector3::zero();
    Quaternion localRotation_ = Quaternion::identity();
    Vector3 localScale_ = Vector3::one();
    mutable Matrix4x4 world_;
    mutable Quaternion worldRotation_ = Quaternion::identity();
    mutable bool worldDirty_ = true;
};

namespace Detail {
struct TransformAccess {
    // After the object moved to another parent: its world pose and its subtree's are out of date.
    static void ParentChanged(Transform& t) {
        t.worldDirty_ = false;
        t.InvalidateTree();
    }
};
}  // namespace Detail

}  // namespace Engine
