#pragma once
// OfferSelector: the choice of one offer property of a world's offer manager ("SpecialOffer"),
// read from the current world at every Value(), so that it always answers the current world's
// offer; none without a world, a manager or a matching property.
#include <string>

#include "foundation/reflection/PropertySelector.h"
#include "services/offers/OfferManager.h"
#include "services/offers/ProductOffer.h"

class OfferSelector : public Vesk::PropertySelector<OfferManager, ProductOffer*> {
public:
    OfferSelector() : PropertySelector("SpecialOffer") {}
    explicit OfferSelector(std::string identifier) : PropertySelector(std::move(identifier)) {}

    ProductOffer* Value() const override;
};
