#pragma once
// Tolvane::NavSource: turns the box colliders below it into build sources of a navigation mesh.
//
// - Colliders: every box collider on the object and below it, inactive ones included, gathered
//   once and cached; gathered again after one of them has been destroyed or after ClearColliders.
// - IsValid(bc): true without requireNavElement; otherwise bc's object needs a NavElement, and
//   with requireSameArea one of this source's `area`.
// - ActiveColliders: those that exist, are enabled, sit on an object active in the hierarchy and
//   are valid, in order, computed afresh at each call.
// - Sources: one box source per active collider (GetSource): the collider's size, this source's
//   area (not the element's), placed by the collider's local-to-world matrix times a translation
//   to its centre.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/navigation/NavMesh.h"
#include "platform/physics/Collider.h"

namespace Tolvane {

class NavSource : public Engine::Behaviour {
public:
    ~NavSource() override;

    int area = 0;
    bool requireNavElement = false;
    bool requireSameArea = false;
    std::vector<Engine::Ref<Engine::Physics::BoxCollider>> _Colliders;

    const std::vector<Engine::Ref<Engine::Physics::BoxCollider>>& Colliders();
    void ClearColliders();
    bool IsValid(const Engine::Physics::BoxCollider& bc) const;
    std::vector<Engine::Physics::BoxCollider*> ActiveColliders();
    std::vector<Engine::Navigation::NavMeshBuildSource> Sources();
    Engine::Navigation::NavMeshBuildSource GetSource(const Engine::Physics::BoxCollider& box) const;

private:
    bool gathered_ = false;
};

}  // namespace Tolvane
