/*
 * Checks how the shop splits customizations into pages and how a section turns those pages into
 * scene objects. The paging and filter tests work on bare items and managers without a scene; only
 * the section test builds templates, a scroll view and pagination dots. The fixture owns the items
 * and managers and hands out raw pointers, so expected pages are compared by identity and order,
 * not by content.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/ScrollSnap.h"
#include "presentation/custom/Customization.h"
#include "presentation/custom/CustomizationView.h"
#include "tests/support/UIFixture.h"
#include "ui/popups/ShopPopupContentCustomize.h"
#include "ui/popups/ShopPopupCustomizeSection.h"

namespace {

using Page = ShopPopupContentCustomize::Page;
using Filter = ShopPopupContentCustomize::VipFilter;

class ShopCustomizeTest : public TestSupport::UIFixture {
protected:

    // Only clothes have a target room, so the assignment is compiled for that type alone and the
    // room argument has no effect on others. The raw pointer is taken before the move, which
    // leaves the local unique_ptr empty.
    template <class T = CustomAccessory>
    T* Item(bool vip = false, RoomType room = RoomType::None) {
        auto item = std::make_unique<T>();
        item->isVip = vip;
        if constexpr (std::is_same_v<T, CustomClothes>) item->targetRoomType = room;
        T* raw = item.get();
        items.push_back(std::move(item));
        return raw;
    }
    // The manager only refers to the items, which stay owned by the fixture, and the returned
    // pointer is valid until the fixture goes.
    CustomizationManager* Manager(const std::vector<Customization*>& list) {
        managers.push_back(std::make_unique<CustomizationManager>());
        for (Customization* item : list) managers.back()->customizations.emplace_back(item);
        return managers.back().get();
    }
    // Everything in the manager shares one room, so in the paging test a manager stands for a
    // whole room. A VIP piece, if asked for, goes last.
    CustomizationManager* Clothes(RoomType room, int count, bool withVip = false) {
        std::vector<Customization*> list;
        for (int i = 0; i < count; ++i) list.push_back(Item<CustomClothes>(false, room));
        if (withVip) list.push_back(Item<CustomClothes>(true, room));
        return Manager(list);
    }
    static std::vector<std::size_t> Sizes(const std::vector<Page>& pages) {
        std::vector<std::size_t> sizes;
        for (const Page& page : pages) sizes.push_back(page.size());
        return sizes;
    }

    // Members are destroyed in reverse order, so the managers go before the items they refer to.
    // Keep the items declared first.
    std::vector<std::unique_ptr<Customization>> items;
    std::vector<std::unique_ptr<CustomizationManager>> managers;
};

TEST_F(ShopCustomizeTest, AccessoriesAndHairsComeInPagesOfFourVipHairsApart) {
    std::vector<Customization*> nine;
    for (int i = 0; i < 9; ++i) nine.push_back(Item());
    EXPECT_EQ(Sizes(ShopPopupContentCustomize::AccessoryPages(*Manager(nine), Filter{})),
              (std::vector<std::size_t>{4, 4, 1}));

    // Five plain hairs and two VIP ones the player owns: the VIP ones start their own page.
    std::vector<Customization*> hairs;
    for (int i = 0; i < 5; ++i) hairs.push_back(Item<CustomHair>());
    Customization* vipA = Item<CustomHair>(true);
    Customization* vipB = Item<CustomHair>(true);
    // One VIP hair sits among the plain ones and the other at the end, so the pages can only come
    // out right if the hairs are separated first. The five plain ones give 4 and 1, and the VIP
    // pair opens a third page instead of filling the second.
    hairs.insert(hairs.begin() + 2, vipA);
    hairs.push_back(vipB);
    // Without a next style in the filter an unbought VIP item is left out, so both have to be
    // bought to reach the pages at all.
    vipA->SetIsBought(true);
    vipB->SetIsBought(true);
    const auto pages = ShopPopupContentCustomize::HairPages(*Manager(hairs), Filter{});
    ASSERT_EQ(Sizes(pages), (std::vector<std::size_t>{4, 1, 2}));
    EXPECT_EQ(pages[2], (Page{vipA, vipB}));
}

// A page holds two whole rooms. The managers are passed as career, living, health, social, yet the
// first page is living with health, 1 + 3 items, and the second career with social, 2 + 1.
TEST_F(ShopCustomizeTest, ClothesPageTwoRoomsAtATimeTheLivingRoomFirst) {
    CustomizationManager* career = Clothes(RoomType::Career, 2);
    CustomizationManager* living = Clothes(RoomType::Living, 1);
    CustomizationManager* health = Clothes(RoomType::Health, 3);
    CustomizationManager* social = Clothes(RoomType::Social, 1);
    const auto pages = ShopPopupContentCustomize::ClothesPages({career, living, health, social}, Filter{});
    ASSERT_EQ(pages.size(), 2u);
    Page first{living->customizations[0].Get()};
    for (const auto& item : health->customizations) first.push_back(item.Get());
    Page second;
    for (auto* m : {career, social}) {
        for (const auto& item : m->customizations) second.push_back(item.Get());
    }
    EXPECT_EQ(pages[0], first);
    EXPECT_EQ(pages[1], second);
}

TEST_F(ShopCustomizeTest, UnboughtVipItemsShowOnlyToSubscribersAndOnlyFromTheNextStyle) {
    Customization* plain = Item();
    Customization* styleItem = Item(true);
    Customization* otherVip = Item(true);
    Customization* boughtVip = Item(true);
    boughtVip->SetIsBought(true);
    const std::vector<Customization*> all{plain, styleItem, otherVip, boughtVip};

    // Plain and bought items pass in all three rows, in their input order. The unbought style item
    // needs both a subscription and a matching next style, and the other unbought VIP item is
    // never listed.
    struct Case {
        bool subscribed;
        bool hasStyle;
        std::vector<Customization*> listed;
    };
    for (const Case& c : {Case{false, true, {plain, boughtVip}}, Case{true, true, {plain, styleItem, boughtVip}},
                          Case{true, false, {plain, boughtVip}}}) {
        Filter filter;
        filter.subscribed = c.subscribed;
        if (c.hasStyle) filter.nextStyle = std::set<const Customization*>{styleItem};
        EXPECT_EQ(filter.Apply(all), c.listed) << "subscribed " << c.subscribed << ", style " << c.hasStyle;
    }
}

TEST_F(ShopCustomizeTest, ASectionRebuildsItsPagesAndCellsAndGoesToTheFirstPage) {
    Engine::SceneObject* pageTemplate = MakeTemplate("Page");
    // This child is there to be removed: if a page kept what its template holds, the last page
    // would have two children instead of one.
    MakeObject("Placeholder", pageTemplate);
    Engine::SceneObject* dotTemplate = MakeTemplate("Dot");
    auto* cellTemplate = MakeTemplate("Cell")->AddComponent<CustomizationView>();

    auto* canvas = MakeCanvas("Shop");
    auto* scroll = MakeScrollView("Scroll", canvas, {400, 300}, 300);
    Engine::SceneObject* content = scroll->content()->sceneObject();
    auto* snap = scroll->sceneObject()->AddComponent<Engine::UI::ScrollSnap>();
    // The dots have a parent of their own, apart from the scroll content, so pages and dots can be
    // counted separately.
    Engine::SceneObject* dots = MakeRect("Dots", canvas, {100, 10})->sceneObject();
    snap->SetPagination(static_cast<Engine::UI::RectTransform*>(dots->transform()));
    auto* section = MakeObjectWith<ShopPopupCustomizeSection>("Section");
    section->pagePrefab = pageTemplate;
    section->paginatorPrefab = dotTemplate;
    section->itemPrefab = cellTemplate;
    section->scrollSnap = snap;

    std::vector<Customization*> nine;
    for (int i = 0; i < 9; ++i) nine.push_back(Item());
    // The second round loads the same nine items again. If the section added to what it had, there
    // would be six pages and six dots instead of three.
    for (int round = 0; round < 2; ++round) {
        section->LoadData(ShopPopupContentCustomize::Paginate(nine));
        ASSERT_EQ(content->transform()->childCount(), 3) << "old pages go, round " << round;
        EXPECT_EQ(dots->transform()->childCount(), 3);
        Engine::SceneObject* last = content->transform()->GetChild(2)->sceneObject();
        auto cells = last->GetComponentsInChildren<CustomizationView>(true);
        ASSERT_EQ(cells.size(), 1u) << "the template's own children are dropped";
        // Pages of 4, 4 and 1 leave the ninth item alone on the last page, so its single cell must
        // show index 8.
        EXPECT_EQ(cells[0]->GetCustomization(), nine[8]);
        EXPECT_EQ(last->transform()->childCount(), 1);
    }
    EXPECT_EQ(snap->currentPage(), 0);
}

// A single hair still comes back as one page; the builder does not return an empty list for it.
TEST_F(ShopCustomizeTest, HairsWithASingleItemHaveNothingToOffer) {
    EXPECT_EQ(ShopPopupContentCustomize::HairPages(*Manager({Item<CustomHair>()}), Filter{}).size(), 1u);
}

}  // namespace
