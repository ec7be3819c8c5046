/*
 * Relays the economy tick from a static event to the tick receivers on its own scene object.
 * OnEnable hooks DoUpdate, which asks Receivers for the live list on each tick; the component
 * search runs once and its result is kept as references.
 */
#include "economy/world/UniversalUpdatePasser.h"

#include "economy/world/UniverseController.h"
#include "platform/assets/AssetValues.h"
#include "platform/core/SceneObject.h"
#include "platform/runtime/Reflection.h"

ENGINE_REFLECT(UniversalUpdatePasser) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_SERIALIZE_FIELD(updateWhileInactive);
}

std::vector<IUniversalIntervalUpdate*> UniversalUpdatePasser::Receivers() {
    if (!receiversFound) {
        for (IUniversalIntervalUpdate* r : GetComponents<IUniversalIntervalUpdate>()) {
            if (auto* component = dynamic_cast<Engine::Component*>(r)) _receivers.emplace_back(component);
        }
        // Set even when nothing was found, so the search is not repeated; components added later
        // are not picked up.
        receiversFound = true;
    }
    std::vector<IUniversalIntervalUpdate*> live;
    for (const auto& ref : _receivers) {
        // The reference holds a Component, so a second cast leads back to the interface. A
        // reference that has become null is left out.
        if (auto* r = dynamic_cast<IUniversalIntervalUpdate*>(ref.Get())) live.push_back(r);
    }
    return live;
}

void UniversalUpdatePasser::DoUpdate(float interval) {
    for (IUniversalIntervalUpdate* r : Receivers()) r->OnUniversalIntervalUpdate(interval);
}

void UniversalUpdatePasser::OnEnable() {
    UniverseController::OnIntervalUpdate.Remove<&UniversalUpdatePasser::DoUpdate>(this);
    UniverseController::OnIntervalUpdate.Add<&UniversalUpdatePasser::DoUpdate>(this);
}

void UniversalUpdatePasser::OnDisable() {
    if (!updateWhileInactive) UniverseController::OnIntervalUpdate.Remove<&UniversalUpdatePasser::DoUpdate>(this);
}

void UniversalUpdatePasser::OnDestroy() { UniverseController::OnIntervalUpdate.Remove<&UniversalUpdatePasser::DoUpdate>(this); }
