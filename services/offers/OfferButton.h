#pragma once
// OfferButton: the HUD button of the current world's special offer (filters "default" and
// "progress"). OnWorldChanged (bound in the scenes to a world listener) re-targets it: Setdown,
// then Setup, which shows `content` while the offer is Activated and follows its activation (the
// popup opens by itself each time the offer becomes active) and its timer (mask 2 on every step).
// RemainingString is the offer's remaining time as a time-span text ("00:00" without an offer).
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "foundation/binding/IDataProvider.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "services/offers/OfferSelector.h"

class OfferButton : public Engine::Behaviour, public IDataProvider {
public:
    OfferSelector offer;
    Engine::Ref<Engine::SceneObject> content;
    DataChangedEvent OnDataChangedEvent;

    ProductOffer* Offer() const { return current.Get(); }
    std::string RemainingString() const;

    void OnWorldChanged();
    void Setup();
    void Setdown();
    void OpenOffer();

    void AddOnDataChangedEvent(const DataChangedHandler& handler) override { OnDataChangedEvent.Add(handler); }
    void RemoveOnDataChangedEvent(const DataChangedHandler& handler) override { OnDataChangedEvent.Remove(handler); }
    std::optional<std::type_index> GetDataType() override { return typeid(OfferButton); }
    Engine::Any GetData() override;
    const std::vector<std::string>& BindingFilters() const override;

protected:
    void OnDestroy() override { Setdown(); }

private:
    void HandleActivated(bool active, bool fromEvent);

    Engine::Ref<ProductOffer> current;
};
