/*
 * Opens the shop through the popup controller and checks which tab, page and scroll offset come
 * up, how the products page reacts to a purchase, and how the boost page builds its entries. SetUp
 * builds the whole popup by hand: each page hangs under the shop, and a tab pointer under the tabs
 * object refers to its page. A test hands its data to Open, then steps frames before it looks,
 * because the shop applies a location some frames after the show. Pages, tab pointers and the
 * scrolled content are shared through the fixture's fields.
 */
#include <gtest/gtest.h>

#include "foundation/events/EventDispatcher.h"
#include "platform/ui/ScrollRect.h"
#include "services/store/Store.h"
#include "tests/ui/popups/ShopFixture.h"
#include "ui/popups/ShopConfig.h"
#include "ui/popups/ShopPopup.h"
#include "ui/popups/ShopPopupContentBoost.h"
#include "ui/popups/ShopPopupContentIAP.h"
#include "ui/popups/ShopPopupTab.h"

namespace {

// A shop with three tabs: products (a scroll view with the booster anchor 1,200 units down), boost
// and customisation.
class ShopPopupTest : public ShopTests::ShopFixture {
protected:
    void SetUp() override {
        ShopFixture::SetUp();
        Engine::SceneObject* shopObject = MakeObject("ShopPopup", layer);
        // The shop stays inactive while its pages, tabs and anchor are wired, so they are all in
        // place before a test opens it.
        shopObject->SetActive(false);
        shop = shopObject->AddComponent<ShopPopup>();
        tabs = MakeObjectWith<ShopPopupTab>("Tabs", shopObject);
        products = Page<ShopPopupContentIAP>("Products");
        Engine::SceneObject* scrollObject = Rect("Scroll", products->sceneObject())->sceneObject();
        auto* scroll = scrollObject->AddComponent<Engine::UI::ScrollRect>();
        // The offset itself is under test, not the scroll view's own easing.
        scroll->SetMovementType(Engine::UI::ScrollRect::MovementType::Unrestricted);
        scroll->SetInertia(false);
        // A view 500 units high over content of 3,000 leaves 2,500 units to scroll, so the
        // expected offset of 1,120 lies well inside the range.
        static_cast<Engine::UI::RectTransform*>(scrollObject->transform())->SetSizeDelta({400.0f, 500.0f});
        content = Rect("Content", scrollObject);
        // Anchors and pivot sit on the top edge, so the content's anchored y is 0 at the top and
        // grows as the content moves up. ScrollY depends on this to read the offset directly.
        content->SetAnchorMin({0.0f, 1.0f});
        content->SetAnchorMax({1.0f, 1.0f});
        content->SetPivot({0.5f, 1.0f});
        content->SetSizeDelta({0.0f, 3000.0f});
        scroll->SetContent(content);
        auto* anchor = Rect("Boosters", content->sceneObject());
        anchor->SetPivot({0.5f, 1.0f});
        anchor->SetSizeDelta({100.0f, 80.0f});
        // The pivot is the anchor's top edge, so that edge lies 1,200 units below the top of the
        // content.
        anchor->SetAnchoredPosition({0.0f, -1200.0f});
        products->boosterAnchor = anchor;
        boost = Page<ShopPopupContentBoost>("Boost");
        customize = Page<ShopPopupTabContent>("Customize");
    }

    Engine::UI::RectTransform* Rect(const std::string& name, Engine::SceneObject* parent) {
        Engine::SceneObject* object = Engine::SceneObject::CreateWithTransform<Engine::UI::RectTransform>(name, parent->transform());
        return static_cast<Engine::UI::RectTransform*>(object->transform());
    }

    // Makes a page under the shop and its tab pointer under the tabs object, then links the two.
    // The order of calls in SetUp sets the tab index a location refers to: products 0, boost 1,
    // customisation 2. A page added between them would shift the indexes the tests use.
    template <class T>
    T* Page(const std::string& name) {
        T* page = MakeObjectWith<T>(name, shop->sceneObject());
        auto* pointer = MakeObjectWith<ShopPopupTabPointer>(name + "Tab", tabs->sceneObject());
        pointer->content = page;
        pointers.push_back(pointer);
        return page;
    }

    void Open(Engine::Any data) { popups->Show<ShopPopup>(true, data, false, true); }
    float ScrollY() const { return content->GetAnchoredPosition().y; }

    ShopPopup* shop = nullptr;
    ShopPopupTab* tabs = nullptr;
    ShopPopupContentIAP* products = nullptr;
    ShopPopupContentBoost* boost = nullptr;
    ShopPopupTabContent* customize = nullptr;
    Engine::UI::RectTransform* content = nullptr;
    // In the order of the Page calls, so pointers[1] is the boost tab.
    std::vector<ShopPopupTabPointer*> pointers;
};

TEST_F(ShopPopupTest, LocationsSelectTheirTabAndSectionTwoFramesAfterTheShow) {
    // Tab 0, section 1. The two single steps show that the offset is still 0 after one frame and
    // is applied on the second: 1200 - 80 = 1120.
    Open(Engine::Any(ShopPopup::Location{0, 1}));
    Step();
    EXPECT_TRUE(pointers[0]->IsSelected()) << "the tabs start on the first";
    EXPECT_FLOAT_EQ(ScrollY(), 0.0f) << "one frame: not yet";
    Step();
    EXPECT_FLOAT_EQ(ScrollY(), 1200.0f - 80.0f) << "the booster section's offset";
    popups->DismissCurrent();

    Open(Engine::Any(ShopPopup::Location{1, 0}));
    RunFrames(2);
    EXPECT_TRUE(pointers[1]->IsSelected());
    EXPECT_TRUE(boost->isShowing);
    EXPECT_FALSE(products->isShowing);
    popups->DismissCurrent();

    // Depends on the opening before it, which left tab 1 selected. The selection has to survive
    // the dismissal and this show, even with a third frame to spare.
    Open(Engine::Any(ShopPopup::Location{-1, 1}));
    RunFrames(3);
    EXPECT_TRUE(pointers[1]->IsSelected()) << "a negative tab leaves the tabs as they were";
    popups->DismissCurrent();

    // The first opening scrolled the content to 1,120, so this case also covers the way back to
    // the top.
    Open(Engine::Any(ShopPopup::Location{0, 0}));
    RunFrames(2);
    EXPECT_TRUE(pointers[0]->IsSelected());
    EXPECT_FLOAT_EQ(ScrollY(), 0.0f) << "any other section is the top";
}

TEST_F(ShopPopupTest, TheStarterPackLeavesTheProductsTabWithoutReopening) {
    // Empty data carries no location, so the shop opens without a tab or section being asked for.
    Open(Engine::Any());
    Step();
    // Counts the data-changed events of the products page. The lambda refers to this local, so it
    // must not be raised after the test has ended.
    int raised = 0;
    products->AddOnDataChangedEvent(DataChangedHandler(&raised, "Count", [&raised](IDataProvider*, std::int32_t, const Engine::Any&) { ++raised; }));
    Vesk::EventDispatcher::Instance().AddListener(
        Vesk::EventType::PurchaseSuccess,
        Vesk::EventDispatcher::Handler(products, "OnPurchaseSuccess", [this](Vesk::EventType t, const Engine::Any& d) { products->OnPurchaseSuccess(t, d); }));
    EXPECT_TRUE(products->HasStarterPack());

    Vesk::EventDispatcher::Instance().Dispatch(Vesk::EventType::PurchaseSuccess, Engine::Any(std::string("gem_pack_1")));
    EXPECT_EQ(raised, 0) << "another product changes nothing here";
    // The purchase is recorded before the event goes out, so a handler that looks in the store
    // already finds the pack bought.
    Store::Purchases["starter_pack"] = 1;
    Vesk::EventDispatcher::Instance().Dispatch(Vesk::EventType::PurchaseSuccess, Engine::Any(std::string("starter_pack")));
    EXPECT_EQ(raised, 1);
    EXPECT_FALSE(products->HasStarterPack());
}

TEST_F(ShopPopupTest, TheBoostTabBuildsOneEntryPerOfferAndClosingOffersAnInterstitial) {
    Engine::SceneObject* entryTemplate = MakeTemplate("Entry");
    boost->entryPrefab = entryTemplate->AddComponent<ShopPopupBoostEntry>();
    boost->entryParent = MakeObject("Entries", boost->sceneObject())->transform();
    // A child left from before shows whether the page replaces its entries or appends to them:
    // with N offers, appending would give N + 1 children.
    MakeObject("Stale", boost->entryParent.Get()->sceneObject());
    Open(Engine::Any());
    Step();
    const ShopConfig* config = ShopConfig::Instance();
    ASSERT_TRUE(config);
    // The calls to back() below need at least one entry, since back() on an empty vector is
    // undefined.
    ASSERT_FALSE(config->entries.empty());
    auto entries = boost->entryParent.Get()->sceneObject()->GetComponentsInChildren<ShopPopupBoostEntry>(true);
    ASSERT_EQ(entries.size(), config->entries.size());
    EXPECT_EQ(boost->entryParent.Get()->childCount(), static_cast<int>(config->entries.size())) << "old children go";
    EXPECT_EQ(entries.back()->EntryData->debugName, config->entries.back().debugName);

    // The log is cleared while the shop is still open, so the message can only come from the
    // closing.
    Logs().Clear();
    popups->DismissCurrent();
    EXPECT_TRUE(Logs().Contains(Engine::LogLevel::Info, "TriggerInterstitialEvent"));
}

}  // namespace
