/*
 * Gives each object its identity and liveness: both constructors draw a fresh id and allocate an
 * anchor pointing back at the object, and the destructor clears that pointer before giving up the
 * object's own count. Refs and delegates hold the anchor, not the object, so they can still read
 * the id and a null target after the memory is gone. Destruction itself is handed on to the Detail
 * functions.
 */
#include "platform/core/Object.h"

#include <atomic>
#include <typeindex>

#include "platform/core/Lifecycle.h"
#include "platform/core/SceneObject.h"
#include "platform/runtime/TypeName.h"

namespace Engine {

namespace {
std::atomic<InstanceId> nextInstanceId{1};

// The count starts at 1, which is the object's own share; the destructor releases it.
Detail::ObjectAnchor* NewAnchor(Object* target, InstanceId id) {
    auto* anchor = new Detail::ObjectAnchor();
    anchor->target = target;
    anchor->id = id;
    return anchor;
}

Detail::ObjectAnchor* AnchorOf(const void* cell) {
    return const_cast<Detail::ObjectAnchor*>(static_cast<const Detail::ObjectAnchor*>(cell));
}

const TargetLife::Kind anchorLife{
    [](const void* cell) { return AnchorOf(cell)->target != nullptr; },
    [](const void* cell) { return static_cast<std::uint64_t>(AnchorOf(cell)->id); },
    [](const void* cell) { Detail::Retain(AnchorOf(cell)); },
    [](const void* cell) { Detail::Release(AnchorOf(cell)); },
};

}  // namespace

TargetLife DelegateTargetLife(const Object* object) {
    if (!object) return {};
    return TargetLife(Detail::ObjectAccess::Anchor(*object), &anchorLife);
}

Object::Object(std::string name)
    : name_(std::move(name)), id_(nextInstanceId.fetch_add(1)), anchor_(NewAnchor(this, id_)) {}

Object::Object(const Object& other)
    : ILogContext(other),
      name_(other.name_),
      id_(nextInstanceId.fetch_add(1)),
      anchor_(NewAnchor(this, id_)),
      hideFlags_(other.hideFlags_) {}

Object::~Object() {
    // Must come before the release: when Refs still hold the anchor it survives, and they would
    // otherwise see a pointer to freed memory.
    anchor_->target = nullptr;
    Detail::Release(anchor_);
}

std::string Object::TypeFullName() const { return TypeNameOf(std::type_index(typeid(*this))); }

std::string Object::LogContextText() const { return name() + " (" + TypeFullName() + ")"; }

void Object::Destroy(Object* object, float delay) {
    if (object) Detail::RequestDestroy(*object, delay);
}

void Object::DestroyImmediate(Object* object) {
    // A dead object may still have memory awaiting release, so this keeps it from being destroyed
    // twice.
    if (!object || !object->IsAlive()) return;
    if (auto* sceneObject = dynamic_cast<SceneObject*>(object)) {
        Detail::DestroyObjectsNow({sceneObject});
    } else if (auto* component = dynamic_cast<Component*>(object)) {
        Detail::DestroyComponentNow(*component);
    } else {
        Log::Error("DestroyImmediate: only scene objects and components can be destroyed", object);
    }
}

}  // namespace Engine
