/*
 * Collects box colliders and describes them as build sources for a navigation mesh. Sources takes
 * the usable boxes from ActiveColliders, which filters the list cached by Colliders, and passes
 * each to GetSource. Only the list is cached: switching a collider on or off takes effect at the
 * next call, but one added later needs ClearColliders to be noticed.
 */
#include "components/scene/NavSource.h"

#include <algorithm>

#include "components/scene/NavElement.h"
#include "platform/core/Transform.h"
#include "platform/runtime/Reflection.h"

namespace Tolvane {

using Engine::Physics::BoxCollider;

NavSource::~NavSource() = default;

const std::vector<Engine::Ref<BoxCollider>>& NavSource::Colliders() {
    const bool lost = std::any_of(_Colliders.begin(), _Colliders.end(), [](const auto& c) { return !c; });
    // The flag is kept apart from the list being empty, so an object without colliders is not
    // searched again at each call.
    if (!gathered_ || lost) {
        _Colliders.clear();
        // Passing true takes in inactive objects too, so one that is activated later is already
        // listed.
        for (BoxCollider* box : GetComponentsInChildren<BoxCollider>(true)) _Colliders.emplace_back(box);
        gathered_ = true;
    }
    return _Colliders;
}

void NavSource::ClearColliders() {
    _Colliders.clear();
    gathered_ = false;
}

bool NavSource::IsValid(const BoxCollider& bc) const {
    if (!requireNavElement) return true;
    const NavElement* element = bc.GetComponent<NavElement>();
    if (!element) return false;
    return !requireSameArea || element->area == area;
}

std::vector<BoxCollider*> NavSource::ActiveColliders() {
    std::vector<BoxCollider*> result;
    for (const auto& ref : Colliders()) {
        BoxCollider* box = ref.Get();
        if (!box || !box->enabled() || !box->sceneObject()->activeInHierarchy() || !IsValid(*box)) continue;
        result.push_back(box);
    }
    return result;
}

std::vector<Engine::Navigation::NavMeshBuildSource> NavSource::Sources() {
    std::vector<Engine::Navigation::NavMeshBuildSource> result;
    for (BoxCollider* box : ActiveColliders()) result.push_back(GetSource(*box));
    return result;
}

Engine::Navigation::NavMeshBuildSource NavSource::GetSource(const BoxCollider& box) const {
    Engine::Navigation::NavMeshBuildSource source;
    source.shape = Engine::Navigation::NavMeshBuildSourceShape::Box;
    source.size = box.size;
    source.area = area;
    // The centre offset applies first, in the collider's own space, and the object's matrix then
    // carries it along: a centre of (1, 0, 0) under a uniform scale of 2 ends up 2 units from the
    // object's position.
    source.transform = box.transform()->localToWorldMatrix() * Engine::Matrix4x4::Translate(box.center);
    return source;
}

}  // namespace Tolvane

ENGINE_REFLECT(Tolvane::NavSource) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_FIELD(area);
    ENGINE_FIELD(requireNavElement);
    ENGINE_FIELD(requireSameArea);
    ENGINE_FIELD(_Colliders).Private();
    ENGINE_METHOD(ClearColliders);
    reflect.Factory();
}
