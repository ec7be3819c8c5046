/*
 * Builds the pages of the three customisation sections from the current world's managers. InitData
 * makes one VipFilter from the store and the VIP config, runs the static page builders with it,
 * hands the results to the sections, then raises the binding and clears VipItemsDirty. World
 * changes, the VIP purchase and an enabling with the dirty flag set all go through InitData, so
 * the sections are filtered by the same state. The page builders work from their arguments alone.
 */
#include "ui/popups/ShopPopupContentCustomize.h"

#include <algorithm>

#include "economy/world/World.h"
#include "foundation/binding/BindableObjects.h"
#include "foundation/events/EventDispatcher.h"
#include "platform/runtime/Reflection.h"
#include "platform/ui/GridLayoutGroup.h"
#include "presentation/avatar/PlayerAppearanceResource.h"
#include "presentation/custom/Customization.h"
#include "presentation/custom/CustomizationView.h"
#include "services/store/Store.h"
#include "ui/popups/TopPopupController.h"
#include "ui/vip/VIPConfig.h"

ENGINE_REFLECT(ShopPopupContentCustomize) {
    reflect.Base<ShopPopupTabContent>();
    reflect.Implements<IDataProvider>();
    ENGINE_FIELD(HasClothes);
    ENGINE_FIELD(HasHairs);
    ENGINE_FIELD(HasAccessories);
    ENGINE_PROPERTY(VIPSubscribed);
    ENGINE_METHOD(OnSubscribePressed);
    ENGINE_METHOD(BindAll);
    ENGINE_METHOD(OnWorldChanged);
}

namespace {

// Skips empty references and keeps the manager's order, so callers can dereference each item
// without a check.
std::vector<Customization*> Items(const CustomizationManager& manager) {
    std::vector<Customization*> items;
    for (const auto& ref : manager.customizations) {
        if (Customization* item = ref.Get()) items.push_back(item);
    }
    return items;
}

// The living room first, then the rooms in increasing order.
int RoomOrder(RoomType room) { return room == RoomType::Living ? -1 : static_cast<int>(room); }

// The tab and the name identify the handler, which is built anew for each add and remove. Event
// data that is not a string is ignored.
Vesk::EventDispatcher::Handler PurchaseHandler(ShopPopupContentCustomize* tab) {
    return Vesk::EventDispatcher::Handler(tab, "OnPurchaseSuccess", [tab](Vesk::EventType, const Engine::Any& data) {
        if (const auto* id = data.TryGet<std::string>()) tab->OnProductPurchased(*id);
    });
}

}  // namespace

bool ShopPopupContentCustomize::VipFilter::Passes(const Customization& item) const {
    // Plain items and bought VIP items pass whatever the subscription state.
    if (!item.isVip || item.IsBought()) return true;
    // The lookup is by address, so an item of the next style matches only if the style and the
    // manager refer to the same object.
    return subscribed && nextStyle && nextStyle->count(&item) > 0;
}

std::vector<Customization*> ShopPopupContentCustomize::VipFilter::Apply(const std::vector<Customization*>& items) const {
    std::vector<Customization*> passed;
    for (Customization* item : items) {
        if (item && Passes(*item)) passed.push_back(item);
    }
    return passed;
}

const std::vector<std::string>& ShopPopupContentCustomize::BindingFilters() const {
    static const std::vector<std::string> filters{"default"};
    return filters;
}

Engine::Any ShopPopupContentCustomize::GetData() { return BindableObjects::Box(this); }

bool ShopPopupContentCustomize::VIPSubscribed() const {
    // Without a store the player counts as not subscribed.
    const Store* store = Store::Instance();
    return store && store->VipSubscribed();
}

// Nine items at four per page give pages of 4, 4 and 1, and an empty list gives no page. perPage
// must be above zero, since the loop advances by it.
std::vector<ShopPopupContentCustomize::Page> ShopPopupContentCustomize::Paginate(const std::vector<Customization*>& items,
                                                                                std::size_t perPage) {
    std::vector<Page> pages;
    for (std::size_t i = 0; i < items.size(); i += perPage) {
        pages.emplace_back(items.begin() + static_cast<std::ptrdiff_t>(i),
                           items.begin() + static_cast<std::ptrdiff_t>(std::min(items.size(), i + perPage)));
    }
    return pages;
}

std::vector<ShopPopupContentCustomize::Page> ShopPopupContentCustomize::AccessoryPages(const CustomizationManager& manager,
                                                                                      const VipFilter& filter) {
    // Filtering comes before paging, so hidden items leave no gaps in the pages.
    return Paginate(filter.Apply(Items(manager)));
}

std::vector<ShopPopupContentCustomize::Page> ShopPopupContentCustomize::HairPages(const CustomizationManager& manager,
                                                                                 const VipFilter& filter) {
    std::vector<Customization*> plain;
    std::vector<Customization*> vip;
    // Plain and VIP hairstyles are paged apart, so they never share a page: five plain and two
    // visible VIP ones give pages of 4, 1 and 2. The plain ones need no filter, as they would all
    // pass it.
    for (Customization* item : Items(manager)) (item->isVip ? vip : plain).push_back(item);
    std::vector<Page> pages = Paginate(plain);
    for (Page& page : Paginate(filter.Apply(vip))) pages.push_back(std::move(page));
    return pages;
}

std::vector<ShopPopupContentCustomize::Page> ShopPopupContentCustomize::ClothesPages(
    const std::vector<CustomizationManager*>& managers, const VipFilter& filter) {
    // Null managers are dropped before the pairing, otherwise one would take up half a page.
    std::vector<CustomizationManager*> ordered;
    for (CustomizationManager* manager : managers) {
        if (manager) ordered.push_back(manager);
    }
    // Managers for rooms 3, Living and 1 are ordered Living, 1, 3, which gives the pages Living
    // with 1, and 3 alone. The stable sort keeps managers of the same room in the order they were
    // given.
    std::stable_sort(ordered.begin(), ordered.end(), [](const CustomizationManager* a, const CustomizationManager* b) {
        return RoomOrder(a->TargetRoomType()) < RoomOrder(b->TargetRoomType());
    });
    std::vector<Page> pages;
    for (std::size_t i = 0; i < ordered.size(); i += 2) {
        std::vector<Customization*> items = Items(*ordered[i]);
        if (i + 1 < ordered.size()) {
            const std::vector<Customization*> more = Items(*ordered[i + 1]);
            items.insert(items.end(), more.begin(), more.end());
        }
        // The page holds whatever passes from both managers, with no limit of four, and is added
        // even when nothing passes, so the page count depends only on the number of managers.
        pages.push_back(filter.Apply(items));
    }
    return pages;
}

// nextStyle stays unset when there is no config or no style to receive; no unbought VIP item
// passes then, even for a subscriber.
ShopPopupContentCustomize::VipFilter ShopPopupContentCustomize::CurrentFilter() const {
    VipFilter filter;
    filter.subscribed = VIPSubscribed();
    const VIPConfig* config = VIPConfig::Instance();
    if (const VIPConfig::Style* style = config ? config->NextStyleToReceive() : nullptr) {
        std::set<const Customization*> items;
        for (const auto& clothes : style->clothes) {
            if (const Customization* item = clothes.Get()) items.insert(item);
        }
        for (const auto& hair : style->hairs) {
            if (const Customization* item = hair.Get()) items.insert(item);
        }
        filter.nextStyle = std::move(items);
    }
    return filter;
}

void ShopPopupContentCustomize::InitData() {
    const Vesk::World* world = Vesk::World::Current();
    const PlayerAppearanceResource* appearance = world ? world->PlayerAppearanceResource() : nullptr;
    // Leaving here keeps the pages shown so far and also VipItemsDirty, so a pending rebuild is
    // tried again on the next enabling.
    if (!appearance) return;
    const VipFilter filter = CurrentFilter();
    const CustomizationManager* accessories = appearance->customAccessories.Get();
    const CustomizationManager* hairs = appearance->customHairs.Get();
    // A section is loaded only when both it and its manager exist; otherwise its earlier content
    // stays.
    if (ShopPopupCustomizeSection* section = accessoriesSection.Get(); section && accessories) {
        section->LoadData(AccessoryPages(*accessories, filter));
    }
    if (ShopPopupCustomizeSection* section = hairsSection.Get(); section && hairs) {
        section->LoadData(HairPages(*hairs, filter));
    }
    if (ShopPopupCustomizeSection* section = clothesSection.Get()) {
        std::vector<CustomizationManager*> managers;
        for (const auto& ref : appearance->customClothes) managers.push_back(ref.Get());
        section->LoadData(ClothesPages(managers, filter));
        // Must follow LoadData directly: it reads the pages just loaded, and it uses
        // clothesSection without a check of its own.
        LowerGridsWithoutVip();
    }
    HasClothes = true;
    // Counts the manager's raw list, before filtering: one entry gives false, two give true even
    // if the filter hides one of them.
    HasHairs = hairs && hairs->customizations.size() > 1;
    HasAccessories = accessories && accessories->customizations.size() > 1;
    BindAll();
    // Cleared only after a complete build, so an early return above cannot lose the request.
    VipItemsDirty = false;
}

void ShopPopupContentCustomize::LowerGridsWithoutVip() {
    // Only the pages just made: lowering a grid kept from an earlier build would lower it twice.
    for (const auto& pageRef : clothesSection->Pages()) {
        Engine::SceneObject* page = pageRef.Get();
        if (!page) continue;
        for (Engine::UI::GridLayoutGroup* grid : page->GetComponentsInChildren<Engine::UI::GridLayoutGroup>(true)) {
            bool showsVip = false;
            // The cells must already exist here, because a grid in which none is found counts as
            // having no VIP item and is lowered.
            for (const CustomizationView* cell : grid->sceneObject()->GetComponentsInChildren<CustomizationView>(true)) {
                const Customization* item = cell->GetCustomization();
                showsVip = showsVip || (item && item->isVip);
            }
            // A grid with a constraint count of 2 goes down to 1, and one at 1 stays there.
            if (!showsVip) grid->SetConstraintCount(std::max(1, grid->constraintCount() - 1));
        }
    }
}

void ShopPopupContentCustomize::OnWorldChanged(Vesk::World*) { InitData(); }

void ShopPopupContentCustomize::OnProductPurchased(const std::string& productId) {
    const Inventory::Product* vip = Store::Vip();
    // Every product's purchase arrives here, but only the VIP product with an active subscription
    // changes what the filter lets through.
    if (vip && vip->ID() == productId && vip->Subscribed()) InitData();
}

void ShopPopupContentCustomize::OnSubscribePressed() {
    if (TopPopupController* top = TopPopupController::Instance()) top->ShowVipPopUp();
}

// A mask of -1 has all bits set, so no filter is left out.
void ShopPopupContentCustomize::BindAll() { OnDataChangedEvent.Invoke(this, -1, GetData()); }

void ShopPopupContentCustomize::OnEnable() {
    // Removing first leaves exactly one registration even if the tab is enabled twice in a row.
    Vesk::EventDispatcher::Instance().RemoveListener(Vesk::EventType::PurchaseSuccess, PurchaseHandler(this));
    Vesk::EventDispatcher::Instance().AddListener(Vesk::EventType::PurchaseSuccess, PurchaseHandler(this));
    // The flag is static, so it can be set while the tab is disabled and is acted on here.
    if (VipItemsDirty) InitData();
}

void ShopPopupContentCustomize::OnDisable() {
    Vesk::EventDispatcher::Instance().RemoveListener(Vesk::EventType::PurchaseSuccess, PurchaseHandler(this));
}
