/*
 * Links shop interface objects to a catalogue product and passes purchases on to the store. Both
 * components own a ProductLink, which finds the product by id when first read, follows its Changed
 * event and turns it into the data-changed signal for bound views. Disabling drops the link, and
 * the next read looks the product up again.
 */
#include "services/store/ProductButton.h"

#include "foundation/binding/BindableObjects.h"
#include "foundation/logging/Logger.h"
#include "platform/assets/AssetValues.h"
#include "platform/runtime/Reflection.h"
#include "services/store/Store.h"
#include "ui/widgets/SoundManager.h"

ENGINE_REFLECT(ProductButton) {
    reflect.Base<RippleBase>();
    reflect.Implements<IDataProvider>();
    ENGINE_SERIALIZE_FIELD(productId);
}

ENGINE_REFLECT(ProductDataProvider) {
    reflect.Base<Engine::Behaviour>();
    reflect.Implements<IDataProvider>();
    ENGINE_SERIALIZE_FIELD(productId);
}

namespace {

const std::vector<std::string>& DefaultFilters() {
    static const std::vector<std::string> filters{"default"};
    return filters;
}

void ButtonSound() {
    if (SoundManager* sounds = SoundManager::Instance()) sounds->PlayButtonSound();
}

void Buy(const std::string& id) {
    Store* store = Store::Instance();
    if (!store) {
        Logger::Error<Store>("Store not initialized");
        return;
    }
    store->Purchase(id);
}

Engine::Any Boxed(Inventory::Product* product) { return product ? BindableObjects::Box(product) : Engine::Any(); }

}  // namespace

Inventory::Product* ProductLink::Get(const std::string& productId) {
    // When the catalogue has gone, its products went with it, so the pointer is cleared without
    // touching the product.
    if (_product && !catalogue) _product = nullptr;
    if (!_product) {
        Inventory* inventory = Inventory::Instance();
        // A failed lookup is not cached: the next read searches again and finds a product that has
        // appeared since.
        if (Inventory::Product* found = inventory ? inventory->Find(productId) : nullptr) Set(found);
    }
    return _product;
}

void ProductLink::Set(Inventory::Product* product) {
    // Dropping first takes the handler off the former product, and setting the same product twice
    // leaves one handler.
    Drop();
    _product = product;
    catalogue = Engine::Ref<Inventory>(Inventory::Instance());
    if (_product) _product->Changed.Add(this, "OnProductChanged", [this] { Raise(_product); });
}

void ProductLink::Drop() {
    if (_product && catalogue) _product->Changed.Remove(this, "OnProductChanged");
    _product = nullptr;
}

void ProductLink::Raise(Inventory::Product* product) { OnDataChangedEvent.Invoke(owner, 0xFFFF, Boxed(product)); }

// ---- ProductButton ----

const std::vector<std::string>& ProductButton::BindingFilters() const { return DefaultFilters(); }
Engine::Any ProductButton::GetData() { return Boxed(Product()); }

void ProductButton::SetProductId(const std::string& id) {
    productId = id;
    // Without the drop, Product() would return the cached product of the former id.
    link.Drop();
    link.Raise(Product());
}

void ProductButton::OnEnable() { link.Raise(Product()); }

void ProductButton::OnClicked() {
    if (Inventory::Product* product = Product()) {
        Buy(product->ID());
    } else {
        Logger::Error<ProductButton>("No product id '{0}'", productId);
    }
    ButtonSound();
}

// ---- ProductDataProvider ----

const std::vector<std::string>& ProductDataProvider::BindingFilters() const { return DefaultFilters(); }
Engine::Any ProductDataProvider::GetData() { return Boxed(Product()); }

void ProductDataProvider::SetProductId(const std::string& id) {
    productId = id;
    link.Drop();
    link.Raise(Product());
}

void ProductDataProvider::OnEnable() { link.Raise(Product()); }

void ProductDataProvider::Purchase() {
    ButtonSound();
    // The id goes on without a lookup here, so an unknown one is reported by the store.
    Buy(productId);
}

void ProductDataProvider::LogSubscriptionInfo() {
    if (Inventory::Product* product = Product()) product->LogSubscriptionInfo();
}
