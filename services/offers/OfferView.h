#pragma once
// OfferView: the data provider of the special-offer popup (filters "default" and "progress"),
// set up by the popup when it begins to show or resumes and set down when it begins to dismiss
// or is paused. It follows the current world's offer: its timer (mask 2), its expiry (onExpired,
// LastChance, mask 1) and its purchase (onPurchased). Purchase() buys the offer's product.
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "foundation/binding/IDataProvider.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneEvent.h"
#include "services/offers/OfferSelector.h"

class OfferView : public Engine::Behaviour, public IDataProvider {
public:
    OfferSelector offer;
    Engine::SceneEvent<> onPurchased;
    Engine::SceneEvent<> onExpired;
    DataChangedEvent OnDataChangedEvent;

    ProductOffer* Offer() const { return current.Get(); }
    Inventory::Product* Product() const { return product; }
    bool LastChance() const { return lastChance; }
    std::string RemainingString() const;

    void Setup();
    void Setdown();
    void Purchase();

    void AddOnDataChangedEvent(const DataChangedHandler& handler) override { OnDataChangedEvent.Add(handler); }
    void RemoveOnDataChangedEvent(const DataChangedHandler& handler) override { OnDataChangedEvent.Remove(handler); }
    std::optional<std::type_index> GetDataType() override { return typeid(OfferView); }
    Engine::Any GetData() override;
    const std::vector<std::string>& BindingFilters() const override;

private:
    Engine::Ref<ProductOffer> current;
    Inventory::Product* product = nullptr;
    bool lastChance = false;
};
