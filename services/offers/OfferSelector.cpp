/*
 * Looks up the chosen offer property on the current world's manager.
 */
#include "services/offers/OfferSelector.h"

#include "economy/world/World.h"

ProductOffer* OfferSelector::Value() const {
    const Vesk::World* world = Vesk::World::Current();
    return ReadFrom(world ? world->OfferManager() : nullptr);
}
