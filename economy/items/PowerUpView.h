#pragma once
// Vesk::PowerUpView: publishes one power-up of the current world (chosen by its selector) to the
// scene's data binders. Filters "state" (started or ended) and "progress" (the half-second steps
// while it runs): each OnChanged of the power-up raises the change event with its word's filter.
// Enabled: without a power-up it logs "PowerUp is null ({0})" with its object's name (tag
// Vesk.PowerUpView, linked to the object) and does nothing more; else it follows the power-up
// and raises the change event for every filter. Disabled: it stops following. Activate() starts
// the power-up for its final duration (for buttons of the scenes). Its data is the view itself.
// Main thread only.
#include <string>
#include <vector>

#include "economy/items/PowerUpSelector.h"
#include "foundation/binding/SelfDataProvider.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace Vesk {

class PowerUp;

class PowerUpView : public Engine::Behaviour, public SelfDataProvider<PowerUpView> {
public:
    PowerUpView() = default;
    PowerUpView(const PowerUpView& other) : Behaviour(other), powerUp(other.powerUp) {}
    ~PowerUpView() override;

    PowerUpSelector powerUp;

    Vesk::PowerUp* PowerUp() const { return powerUp.Value(); }
    void Activate();

    const std::vector<std::string>& BindingFilters() const override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnPowerUpChanged(Vesk::PowerUp& changed, const std::string& state);
    void Leave();

    Engine::Ref<Vesk::PowerUp> followed;
};

}  // namespace Vesk
