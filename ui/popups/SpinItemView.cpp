/*
 * Hands a wheel slot's data asset to the binders.
 */
#include "ui/popups/SpinItemView.h"

#include "foundation/binding/BindableObjects.h"
#include "platform/runtime/Reflection.h"

ENGINE_REFLECT(SpinItemView) {
    reflect.Base<Engine::Behaviour>();
    reflect.Implements<IDataProvider>();
}

// Boxes the asset and not the view, in line with GetDataType; an unset slot gives an empty Any.
// SetData raises no event, so binders hear of a new asset through TriggerChanged.
Engine::Any SpinItemView::GetData() {
    if (SpinItemData* d = data.Get()) return BindableObjects::Box(d);
    return Engine::Any();
}

const std::vector<std::string>& SpinItemView::BindingFilters() const {
    static const std::vector<std::string> filters{"default", "progress", "upgrade"};
    return filters;
}

void SpinItemView::TriggerChanged(std::int32_t mask) { OnDataChangedEvent.Invoke(this, mask, GetData()); }
