#pragma once
// UniversalUpdatePasser: hands the economy's tick to the tick receivers among the components of
// its own scene object (collected on first use, in component order).
// - When enabled it subscribes DoUpdate exactly once to UniverseController::OnIntervalUpdate;
//   when disabled it unsubscribes unless updateWhileInactive is set (it is also unsubscribed when
//   destroyed, since the event outlives the scene).
#include <vector>

#include "economy/world/IUniversalIntervalUpdate.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class UniversalUpdatePasser : public Engine::Behaviour {
public:
    UniversalUpdatePasser() = default;
    UniversalUpdatePasser(const UniversalUpdatePasser& other)
        : Behaviour(other), updateWhileInactive(other.updateWhileInactive) {}

    bool updateWhileInactive = false;

    void DoUpdate(float interval);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    std::vector<IUniversalIntervalUpdate*> Receivers();

    std::vector<Engine::Ref<Engine::Component>> _receivers;
    bool receiversFound = false;
};
