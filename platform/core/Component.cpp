/*
 * Answers name, tag and transform queries through the owning scene object, with fixed fallbacks
 * while there is no owner, and hands out component class ids.
 */
#include "platform/core/Component.h"

#include "platform/core/SceneObject.h"

#include <atomic>

namespace Engine {

namespace Detail {
std::uint32_t NextComponentClassId() {
    // Starts at 1 because 0 marks an unknown class; relaxed order suffices, as only uniqueness
    // matters.
    static std::atomic<std::uint32_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}
}  // namespace Detail

namespace {
const std::string& EmptyName() {
    static const std::string empty;
    return empty;
}
}  // namespace

// Owner, class id and teardown flags keep their defaults, leaving the copy unattached.
Component::Component(const Component& other) : Object(other), cloneFn_(other.cloneFn_) {}

Component::~Component() = default;

Transform* Component::transform() const { return owner_ ? owner_->transform() : nullptr; }

const std::string& Component::name() const { return owner_ ? owner_->name() : EmptyName(); }

void Component::SetName(std::string name) {
    if (owner_) owner_->SetName(std::move(name));
}

const std::string& Component::tag() const {
    static const std::string untagged = "Untagged";
    return owner_ ? owner_->tag() : untagged;
}

bool Component::CompareTag(std::string_view tag) const { return owner_ && owner_->CompareTag(tag); }

}  // namespace Engine
