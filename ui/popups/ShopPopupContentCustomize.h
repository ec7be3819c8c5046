#pragma once
// ShopPopupContentCustomize: the shop's customisation tab (filter "default"; the data is the tab).
// It lists the current world's accessories, hairstyles and clothes in pages of four items
// (clothes: two rooms' managers a page, the living room first), hiding the VIP items a player can
// neither wear nor get: an unbought VIP item shows only to a subscriber whose next weekly style
// holds it.
//
// The lists are built by Init (the shop's tabs starting), on a world change, on a VIP subscription
// purchase (heard as the bus event PurchaseSuccess while enabled) and on the first enabling after
// a weekly style was claimed (VipItemsDirty).
#include <optional>
#include <set>
#include <string>
#include <typeindex>
#include <vector>

#include "foundation/binding/IDataProvider.h"
#include "economy/world/World.h"
#include "platform/core/Ref.h"
#include "ui/popups/ShopPopupCustomizeSection.h"
#include "ui/popups/ShopPopupTabContent.h"


class ShopPopupContentCustomize : public ShopPopupTabContent, public IDataProvider {
public:
    using Page = ShopPopupCustomizeSection::Page;

    // Which VIP items may be listed: those bought, and for a subscriber those of the next style.
    struct VipFilter {
        bool subscribed = false;
        std::optional<std::set<const Customization*>> nextStyle;

        bool Passes(const Customization& item) const;
        std::vector<Customization*> Apply(const std::vector<Customization*>& items) const;
    };

    static inline bool VipItemsDirty = false;

    Engine::Ref<ShopPopupCustomizeSection> accessoriesSection;
    Engine::Ref<ShopPopupCustomizeSection> clothesSection;
    Engine::Ref<ShopPopupCustomizeSection> hairsSection;
    bool HasClothes = true;
    bool HasHairs = true;
    bool HasAccessories = true;
    DataChangedEvent OnDataChangedEvent;

    bool VIPSubscribed() const;

    void Init() override { InitData(); }
    void OnWorldChanged(Vesk::World* world);
    void OnProductPurchased(const std::string& productId);
    void OnSubscribePressed();
    void BindAll();
    void InitData();

    // The pages of each section, for a given filter.
    static std::vector<Page> Paginate(const std::vector<Customization*>& items, std::size_t perPage = 4);
    static std::vector<Page> AccessoryPages(const CustomizationManager& manager, const VipFilter& filter);
    static std::vector<Page> HairPages(const CustomizationManager& manager, const VipFilter& filter);
    static std::vector<Page> ClothesPages(const std::vector<CustomizationManager*>& managers, const VipFilter& filter);

    void AddOnDataChangedEvent(const DataChangedHandler& handler) override { OnDataChangedEvent.Add(handler); }
    void RemoveOnDataChangedEvent(const DataChangedHandler& handler) override { OnDataChangedEvent.Remove(handler); }
    std::optional<std::type_index> GetDataType() override { return typeid(ShopPopupContentCustomize); }
    Engine::Any GetData() override;
    const std::vector<std::string>& BindingFilters() const override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    VipFilter CurrentFilter() const;
    void LowerGridsWithoutVip();
};
