#pragma once
// OfferManager: the special-offer manager asset of a world. The world sets World, wakes it (the
// offer list is rebuilt from the special offer and each offer wakes) and begins it as the last
// step of its own begin (each offer begins). Meta names the special offer by its key.
// Main thread only.
#include <vector>

#include "foundation/reflection/IDMeta.h"
#include "platform/assets/Asset.h"
#include "platform/core/Ref.h"
#include "services/offers/ProductOffer.h"

namespace Vesk {
class World;
}

class OfferManager : public Engine::Asset, public IDMeta {
public:
    OfferManager();
    ~OfferManager() override;

    const Engine::Ref<Vesk::World>& World() const { return world; }
    void SetWorld(Engine::Ref<Vesk::World> owner) { world = std::move(owner); }
    ProductOffer* SpecialOffer() const { return specialOffer.Get(); }
    const std::vector<Engine::Ref<ProductOffer>>& Offers() const { return offers; }

    void Wakeup();
    void Begin();

    std::vector<Entry> Meta() const override;

    // Authored.
    Engine::Ref<ProductOffer> specialOffer;

private:
    Engine::Ref<Vesk::World> world;
    std::vector<Engine::Ref<ProductOffer>> offers;
};
