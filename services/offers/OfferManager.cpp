#include "services/offers/OfferManager.h"

#include "foundation/reflection/IdentifierAttributes.h"
#include "platform/assets/AssetValues.h"

ENGINE_REFLECT(OfferManager) {
    using R = OfferManager;
    reflect.Base<Engine::Asset>();
    reflect.Implements<IDMeta>();
    Engine::SerializeField(reflect, "specialOffer", &R::specialOffer);
    reflect.Property("SpecialOffer", &R::SpecialOffer).Mark(Vesk::PropertyIdentifierAttribute());
    reflect.Factory();
}

OfferManager::OfferManager() = default;
OfferManager::~OfferManager() = default;

void OfferManager::Wakeup() {
    offers.clear();
    if (specialOffer) offers.push_back(specialOffer);
    for (const auto& offer : offers) {
        if (offer) offer->Wakeup();
    }
}

void OfferManager::Begin() {
    for (const auto& offer : offers) {
        if (offer) offer->Begin();
    }
}

std::vector<IDMeta::Entry> OfferManager::Meta() const {
    std::vector<Entry> meta;
    if (ProductOffer* offer = specialOffer.Get()) meta.emplace_back(offer->Key(), Engine::Ref<Engine::Object>(offer));
    return meta;
}
