/*
 * Connects one selected power-up to the scene's data binders by turning its change events into
 * filtered notices. The subscription lasts from enable to disable or destruction.
 */
#include "economy/items/PowerUpView.h"

#include "economy/items/PowerUp.h"
#include "foundation/binding/DataProviderExtension.h"
#include "foundation/logging/Logger.h"
#include "platform/core/SceneObject.h"
#include "platform/runtime/Reflection.h"

ENGINE_REFLECT(Vesk::PowerUpView) {
    reflect.Base<Engine::Behaviour>();
    reflect.Implements<IDataProvider>();
    ENGINE_PROPERTY(PowerUp);
    ENGINE_METHOD(Activate);
}

namespace Vesk {

PowerUpView::~PowerUpView() { Leave(); }

const std::vector<std::string>& PowerUpView::BindingFilters() const {
    static const std::vector<std::string> filters{"state", "progress"};
    return filters;
}

void PowerUpView::Activate() {
    if (Vesk::PowerUp* p = PowerUp()) p->Activate(p->FinalDuration());
}

void PowerUpView::OnEnable() {
    Vesk::PowerUp* p = PowerUp();
    if (!p) {
        Logger::Error<PowerUpView>(sceneObject(), "PowerUp is null ({0})", sceneObject()->name());
        return;
    }
    // Leaving first keeps a repeated enable from subscribing twice.
    Leave();
    p->OnChanged.Add<&PowerUpView::OnPowerUpChanged>(this);
    followed = Engine::Ref<Vesk::PowerUp>(p);
    Raise(0xFFFF);
}

void PowerUpView::OnDisable() { Leave(); }

// Uses the power-up remembered at enable, not the selector, which may by now resolve to another
// world's power-up.
void PowerUpView::Leave() {
    if (Vesk::PowerUp* p = followed.Get()) p->OnChanged.Remove<&PowerUpView::OnPowerUpChanged>(this);
    followed = {};
}

void PowerUpView::OnPowerUpChanged(Vesk::PowerUp&, const std::string& state) {
    // The filter lookup is skipped when nobody listens.
    if (!OnDataChangedEvent.Empty()) Raise(DataProviderExtension::GetFilters(*this, {state}));
}

}  // namespace Vesk
