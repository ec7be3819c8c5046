#pragma once
// ProductButton and ProductDataProvider: the shop's product components (filter "default"). Each
// follows one catalogue product by id (looked up on first read and cached, its Changed followed)
// and raises its data-changed signal (mask 0xFFFF) when enabled, when the id is set and when the
// product changes. ProductButton buys on click ("No product id '{0}'" for an unknown id) and
// plays the button sound in both cases; ProductDataProvider::Purchase plays it first, then buys.
// Both log "Store not initialized" while there is no store.
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "foundation/binding/IDataProvider.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "services/store/Inventory.h"
#include "ui/widgets/RippleBase.h"

// The product link both components share.
class ProductLink {
public:
    explicit ProductLink(IDataProvider* owner) : owner(owner) {}
    ProductLink(const ProductLink&) : owner(nullptr) {}
    ProductLink& operator=(const ProductLink&) { return *this; }
    ~ProductLink() { Drop(); }

    void Rebind(IDataProvider* newOwner) { owner = newOwner; }
    Inventory::Product* Get(const std::string& productId);
    void Set(Inventory::Product* product);
    void Drop();

    DataChangedEvent OnDataChangedEvent;
    void Raise(Inventory::Product* product);

private:
    IDataProvider* owner;
    Inventory::Product* _product = nullptr;
    // The product lives inside the catalogue asset: it is touched only while that lives.
    Engine::Ref<Inventory> catalogue;
};

class ProductButton : public RippleBase, public IDataProvider {
public:
    ProductButton() : link(this) {}
    ProductButton(const ProductButton& other) : RippleBase(other), IDataProvider(other), productId(other.productId), link(this) {}

    std::string productId;

    Inventory::Product* Product() { return link.Get(productId); }
    void SetProduct(Inventory::Product* product) { link.Set(product); }
    void SetProductId(const std::string& id);

    void AddOnDataChangedEvent(const DataChangedHandler& handler) override { link.OnDataChangedEvent.Add(handler); }
    void RemoveOnDataChangedEvent(const DataChangedHandler& handler) override { link.OnDataChangedEvent.Remove(handler); }
    std::optional<std::type_index> GetDataType() override { return typeid(Inventory::Product); }
    Engine::Any GetData() override;
    const std::vector<std::string>& BindingFilters() const override;

protected:
    void OnClicked() override;
    void OnEnable() override;
    void OnDisable() override { link.Drop(); }

private:
    ProductLink link;
};

class ProductDataProvider : public Engine::Behaviour, public IDataProvider {
public:
    ProductDataProvider() : link(this) {}
    ProductDataProvider(const ProductDataProvider& other) : Behaviour(other), IDataProvider(other), productId(other.productId), link(this) {}

    std::string productId;

    Inventory::Product* Product() { return link.Get(productId); }
    void SetProduct(Inventory::Product* product) { link.Set(product); }
    void SetProductId(const std::string& id);
    void Purchase();
    void LogSubscriptionInfo();

    void AddOnDataChangedEvent(const DataChangedHandler& handler) override { link.OnDataChangedEvent.Add(handler); }
    void RemoveOnDataChangedEvent(const DataChangedHandler& handler) override { link.OnDataChangedEvent.Remove(handler); }
    std::optional<std::type_index> GetDataType() override { return typeid(Inventory::Product); }
    Engine::Any GetData() override;
    const std::vector<std::string>& BindingFilters() const override;

protected:
    void OnEnable() override;
    void OnDisable() override { link.Drop(); }

private:
    ProductLink link;
};
