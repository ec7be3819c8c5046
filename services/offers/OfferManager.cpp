/*
 * Holds a world's offers and passes the world's life-cycle calls on to them. Wakeup must come
 * before Begin, because Begin walks the list that Wakeup builds and does nothing while that list
 * is empty.
 */
#include "services/offers/OfferManager.h"

#include "foundation/reflection/IdentifierAttributes.h"
#include "platform/assets/AssetValues.h"
#include "platform/runtime/Reflection.h"

ENGINE_REFLECT(OfferManager) {
    reflect.Base<Engine::Asset>();
    reflect.Implements<IDMeta>();
    ENGINE_SERIALIZE_FIELD(specialOffer);
    ENGINE_PROPERTY(SpecialOffer).Mark(Vesk::PropertyIdentifierAttribute());
    reflect.Factory();
}

OfferManager::OfferManager() = default;
OfferManager::~OfferManager() = default;

void OfferManager::Wakeup() {
    // Cleared first so that a repeated wake-up does not list the offer twice.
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
