/*
 * Ties a scene component to one upgradable and passes that upgradable's events on to data binders
 * as filtered change events. OnEnable subscribes and remembers the upgradable in followed; Leave
 * undoes both on disable, on destruction and before a new subscription.
 */
#include "economy/items/UpgradableView.h"

#include "economy/items/Upgradable.h"
#include "foundation/binding/DataProviderExtension.h"
#include "platform/core/SceneObject.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Reflection.h"

ENGINE_REFLECT(Vesk::UpgradableView) {
    reflect.Base<Engine::Behaviour>();
    reflect.Implements<IDataProvider>();
    ENGINE_PROPERTY(Upgrader);
    ENGINE_METHOD(Upgrade);
}

namespace Vesk {

UpgradableView::~UpgradableView() { Leave(); }

const std::vector<std::string>& UpgradableView::BindingFilters() const {
    static const std::vector<std::string> filters{"default", "upgrade"};
    return filters;
}

void UpgradableView::OnEnable() {
    Upgradable* upgradable = Upgrader();
    if (!upgradable) {
        Engine::Log::Error(Engine::Format("Upgradable is null ({0})", sceneObject()->name()), sceneObject());
        return;
    }
    // Dropping the earlier subscription first keeps a repeated enable from subscribing twice.
    Leave();
    upgradable->OnChanged.Add<&UpgradableView::OnUpgraderChanged>(this);
    upgradable->OnUpgraded.Add<&UpgradableView::OnUpgraderUpgrade>(this);
    followed = Engine::Ref<Upgradable>(upgradable);
    Raise(0xFFFF);
}

void UpgradableView::OnDisable() { Leave(); }

// Works from the remembered upgradable, not from the selector, which may give another one once the
// current world has changed.
void UpgradableView::Leave() {
    if (Upgradable* upgradable = followed.Get()) {
        upgradable->OnChanged.Remove<&UpgradableView::OnUpgraderChanged>(this);
        upgradable->OnUpgraded.Remove<&UpgradableView::OnUpgraderUpgrade>(this);
    }
    followed = {};
}

void UpgradableView::OnUpgraderChanged(Upgradable&) {
    // With no listeners, the filter lookup is skipped as well.
    if (!OnDataChangedEvent.Empty()) Raise(DataProviderExtension::GetFilters(*this, {"default"}));
}

void UpgradableView::OnUpgraderUpgrade(Upgradable&) {
    if (!OnDataChangedEvent.Empty()) Raise(DataProviderExtension::GetFilters(*this, {"upgrade"}));
}

}  // namespace Vesk
