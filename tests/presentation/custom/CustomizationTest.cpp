// The customisation model of a world and its shop cell.
#include <gtest/gtest.h>

#include "economy/items/Aspect.h"
#include "economy/items/LivingEnv.h"
#include "economy/items/LivingLife.h"
#include "economy/storage/SaveWriter.h"
#include "tests/presentation/AppearanceFixture.h"

namespace AppearanceTests {
namespace {

using AdsTest::Availability;
using AdsTest::Notice;
using AdsTest::RewardNotice;
using Engine::Sdk::AdNotice;

// Each test boots a world with a dressed player and works on the items, their managers and shop
// cells. Relaunching stands for ending the program and starting again, so it shows what reached
// the files and what lived only in memory.
class CustomizationTest : public AppearanceFixture {
protected:
    CustomizationView* Cell(Customization* item) {
        auto* view = MakeObjectWith<CustomizationView>("Cell");
        view->SetCustomizatation(item);
        return view;
    }
    // Reads the world's stored record instead of asking the manager, so it shows what was saved
    // and not what is worn now. A missing record and one of another type both give the marker
    // text, which keeps them apart from a record whose selection is nullopt.
    std::optional<std::string> StoredSelection(const CustomizationManager& manager) {
        PersistentRecord record = W(0).DataStorage().GetData(manager.guid);
        const auto* data = dynamic_cast<const CustomizationManager::PersistentData*>(record.get());
        if (!data) return std::string("<no record>");
        return data->selectedUsageID;
    }
};

TEST_F(CustomizationTest, AFreshWorldWearsEveryDefaultOwnsNothingElseAndSavesBlankSelections) {
    Dressing& d = BootOneWorld();
    const auto managers = d.resource->AllCustomizations();
    ASSERT_EQ(managers.size(), 6u);
    EXPECT_EQ(managers[0], d.hairs);
    EXPECT_EQ(managers[1], d.accessories);
    // After hair and accessories come the clothes managers, one for each of four rooms, from
    // Health at index 2 to Living at index 5.
    EXPECT_EQ(managers[2], d.clothes[RoomType::Health]);
    EXPECT_EQ(managers[5], d.clothes[RoomType::Living]);
    for (CustomizationManager* manager : managers) {
        ASSERT_NE(manager->Selected(), nullptr);
        EXPECT_TRUE(manager->Selected()->isDefault);
        EXPECT_EQ(manager->SelectedUsageID(), std::optional<std::string>(""));
        EXPECT_EQ(manager->World(), &W(0));
        for (const auto& item : manager->customizations) {
            // Ownership is compared with the default flag, since nothing has been bought in a
            // fresh world.
            EXPECT_EQ(item->IsBought(), item->isDefault) << item->guid;
            EXPECT_EQ(item->Manager(), manager);
        }
    }
    universe->Save(false, nullptr);
    for (CustomizationManager* manager : managers) EXPECT_EQ(StoredSelection(*manager), std::optional<std::string>(""));
    // A default never bought stores false: owning it comes from being default.
    PersistentRecord record = W(0).DataStorage().GetData(d.hairItems[0]->guid);
    const auto* bought = dynamic_cast<const Customization::PersistentData*>(record.get());
    ASSERT_NE(bought, nullptr);
    EXPECT_FALSE(bought->isBought);
}

TEST_F(CustomizationTest, ADiamondPriceIsPaidOnlyWhenTheDiamondsSufficeAndThenTheItemIsWorn) {
    struct Case {
        double diamonds;
        bool bought;
        double left;
    };
    // The shirt costs 120: exactly enough buys it and leaves 0, one diamond less buys nothing and
    // costs nothing, and 500 leaves 380.
    for (const Case& c : {Case{120, true, 0}, Case{119, false, 119}, Case{500, true, 380}}) {
        SCOPED_TRACE(c.diamonds);
        // The later cases relaunch without a save, so the shirt bought in the case before is
        // unowned again. A save inside this loop would break the second case.
        Dressing& d = c.diamonds == 120 ? BootOneWorld() : RelaunchOneWorld();
        CustomClothes* shirt = d.clothesItems[RoomType::Career][1];
        universe->SetDiamond(Vesk::SecuredDouble(c.diamonds));
        CustomizationView* cell = Cell(shirt);
        const int shotsBefore = output->shots;
        cell->OnBuyPressed();
        EXPECT_EQ(shirt->IsBought(), c.bought);
        EXPECT_EQ(shirt->IsSelected(), c.bought);
        EXPECT_DOUBLE_EQ(universe->Diamond().Value(), c.left);
        EXPECT_EQ(cell->HasBuyButton(), !c.bought);
        // The press makes its sound whether or not the purchase goes through.
        EXPECT_EQ(output->shots - shotsBefore, 1);
        EXPECT_EQ(VideosShown(), 0);
        Engine::Object::DestroyImmediate(cell->sceneObject());
    }
}

TEST_F(CustomizationTest, OneCustomisationVideoAtATimeAndItsOutcomeDecidesTheItem) {
    Dressing& d = BootOneWorld();
    // This item is paid for by watching a video, so the press leads to an advert and the item
    // waits for its outcome.
    CustomHair* video = d.hairItems[4];
    CustomizationView* cell = Cell(video);
    CustomizationView* other = Cell(video);
    Push(Availability(true));
    cell->OnBuyPressed();
    // The videoing flag is static and so shared by all cells. While it is set, further presses
    // from either cell start no video and record no attempt, yet each still plays its sound, hence
    // three shots.
    other->OnBuyPressed();  // another cell while the video shows
    cell->OnBuyPressed();
    EXPECT_EQ(VideosShown(), 1);
    EXPECT_EQ(AnalyticsCount("rewarded_attempt"), 1);
    EXPECT_EQ(output->shots, 3);
    EXPECT_TRUE(CustomizationView::videoing);

    // Dismissed without a reward: nothing bought, and a new press starts a new video.
    Push(Notice(AdNotice::RewardedClosed));
    EXPECT_FALSE(CustomizationView::videoing);
    EXPECT_FALSE(video->IsBought());
    // Availability is announced again before the press that is meant to start another video.
    Push(Availability(true));
    cell->OnBuyPressed();
    EXPECT_EQ(VideosShown(), 2);

    // Rewarded: bought and worn.
    Push(RewardNotice());
    Push(Notice(AdNotice::RewardedClosed));
    EXPECT_FALSE(CustomizationView::videoing);
    EXPECT_TRUE(video->IsBought());
    EXPECT_TRUE(video->IsSelected());

    // No advert at all: the flag clears and nothing is bought.
    CustomHair* another = Item<CustomHair>(d, "hair-video-2", false, 0);
    d.hairs->customizations.emplace_back(another);
    // The item joins a manager that has already woken, so the manager is woken again and the
    // item's link back to it is set by hand.
    d.hairs->WakeUp();
    another->SetManager(d.hairs);
    CustomizationView* third = Cell(another);
    // With no advert to show, no closing notice will follow, so the press itself has to leave the
    // flag clear; a flag left set would block the video purchases of every cell.
    Push(Availability(false));
    third->OnBuyPressed();
    EXPECT_EQ(VideosShown(), 2);
    EXPECT_FALSE(CustomizationView::videoing);
    EXPECT_FALSE(another->IsBought());
}

TEST_F(CustomizationTest, VipItemsAreNeverSoldAndShowTheirIconOnlyOnceBought) {
    Dressing& d = BootOneWorld();
    struct Case {
        Customization* item;
        bool bought;
        bool buyButton;
        bool icon;
    };
    CustomClothes* vip = d.clothesItems[RoomType::Health][3];
    CustomClothes* plain = d.clothesItems[RoomType::Health][1];
    CustomClothes* byDefault = d.clothesItems[RoomType::Health][0];
    // The columns are the item, its bought flag, the buy button and the icon. A plain item swaps
    // its button for ownership, while a VIP item has no button in either state. The default shows
    // no button even with its flag false, because being the default already makes it owned.
    const std::vector<Case> cases = {{vip, false, false, false},  {vip, true, false, true},
                                     {plain, false, true, true},  {plain, true, false, true},
                                     {byDefault, false, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item->guid + (c.bought ? " bought" : ""));
        c.item->SetIsBought(c.bought);
        CustomizationView* cell = Cell(c.item);
        EXPECT_EQ(cell->HasBuyButton(), c.buyButton);
        EXPECT_EQ(cell->VisibleIcon(), c.icon);
        EXPECT_TRUE(cell->HasGroupIcon());
    }
    // A cell may hold no item at all; it then shows nothing but still counts as affordable.
    CustomizationView* empty = Cell(nullptr);
    EXPECT_FALSE(empty->HasBuyButton());
    EXPECT_FALSE(empty->VisibleIcon());
    EXPECT_FALSE(empty->HasGroupIcon());
    EXPECT_TRUE(empty->Affordable());
    // A hair has no room, so no group icon; pressing an item not owned only plays the sound.
    CustomizationView* hair = Cell(d.hairItems[1]);
    EXPECT_FALSE(hair->HasGroupIcon());
    const int shots = output->shots;
    hair->OnPressed();
    EXPECT_TRUE(d.hairItems[0]->IsSelected());
    EXPECT_EQ(output->shots, shots + 1);
}

TEST_F(CustomizationTest, QueriesOfTheAppearanceResource) {
    Dressing& d = BootOneWorld();
    PlayerAppearanceResource& r = *d.resource;
    ASSERT_NE(r.GetSkinData(SkinColor::None), nullptr);
    EXPECT_EQ(r.GetSkinData(SkinColor::None)->color, SkinColor::White);
    EXPECT_EQ(r.GetSkinMaterial(SkinColor::Black), d.skinBlack);
    const auto hairs = r.HairObjects();
    ASSERT_EQ(hairs.size(), 3u);
    // An index outside the list is pulled to the nearest end: with three hairs 99 becomes 2 and -4
    // becomes 0.
    EXPECT_EQ(r.GetHair(99), hairs[2]);
    EXPECT_EQ(r.GetHair(-4), hairs[0]);
    // A state without a face gives null and no substitute, so callers have to check the result.
    EXPECT_EQ(r.GetFace(PlayerFaceObject::State::WorkingOut), nullptr);
    EXPECT_EQ(r.GetFace(PlayerFaceObject::State::Happy)->id, "mface-happy");
    // A usage id that matches nothing gives the default hair; clothes lookups have no default.
    EXPECT_EQ(r.GetCustomHair("no-such-id"), d.hairItems[0]);
    EXPECT_EQ(r.GetCustomHair(d.hairItems[2]->guid), d.hairItems[2]);
    EXPECT_EQ(r.GetCustomClothes("no-such-id"), nullptr);
    EXPECT_EQ(r.GetCustomClothes(d.clothesItems[RoomType::Social][2]->guid), d.clothesItems[RoomType::Social][2]);
    EXPECT_EQ(r.GetCustomAccessory(""), d.accessoryItems[0]);
    EXPECT_EQ(r.GetClothesCustomization(RoomType::Living), d.clothes[RoomType::Living]);
    EXPECT_EQ(r.GetClothesCustomization(RoomType::None), nullptr);
    EXPECT_EQ(r.GetCustomizations(Customization::Type::Clothes).size(), 4u);
    EXPECT_EQ(r.GetCustomizations(Customization::Type::Hair), std::vector<CustomizationManager*>{d.hairs});
}

TEST_F(CustomizationTest, SelectionsAreRelayedByTheResourceWithTheRoomOfTheClothes) {
    Dressing& d = BootOneWorld();
    std::vector<std::string> heard;
    // The room is written down as its number, which is why the expected list holds 200 for Career
    // and 999 for Living.
    d.resource->OnCustomClothesChanged.Add(1, "rooms", [&](RoomType t) { heard.push_back(std::to_string(static_cast<int>(t))); });
    d.resource->OnCustomHairChanged.Add(1, "hair", [&] { heard.push_back("hair"); });
    d.resource->OnCustomAccessoryChanged.Add(1, "accessory", [&] { heard.push_back("accessory"); });
    d.clothesItems[RoomType::Career][1]->Select();
    d.hairItems[1]->Select();
    // Selecting through the manager is relayed just like selecting through the item.
    d.accessories->SetSelected(d.accessoryItems[1]);
    d.clothesItems[RoomType::Living][2]->Select();
    EXPECT_EQ(heard, (std::vector<std::string>{"200", "hair", "accessory", "999"}));
    // A second wake replaces the relays instead of adding more.
    d.resource->WakeUp();
    heard.clear();
    // Were the first wake's relays still connected, this one selection would be heard twice.
    d.hairItems[2]->Select();
    EXPECT_EQ(heard, std::vector<std::string>{"hair"});
}

TEST_F(CustomizationTest, APurchaseReachesTheFilesOnlyAtTheNextSavePoint) {
    Dressing& d = BootOneWorld();
    universe->SetDiamond(Vesk::SecuredDouble(200));
    universe->Save(false, nullptr);
    // The price leaves 200 - 80 = 120 diamonds, and the save that follows stores the balance and
    // the item together.
    Cell(d.hairItems[2])->OnBuyPressed();  // 80 diamonds
    universe->Save(false, nullptr);

    Dressing& second = RelaunchOneWorld();
    EXPECT_TRUE(second.hairItems[2]->IsBought());
    EXPECT_TRUE(second.hairItems[2]->IsSelected());
    EXPECT_EQ(second.hairs->SelectedUsageID(), std::optional<std::string>(second.hairItems[2]->guid));
    EXPECT_DOUBLE_EQ(universe->Diamond().Value(), 120.0);

    // Bought, and the launch ends before any save point: both the diamonds and the flag are lost.
    Cell(second.hairItems[1])->OnBuyPressed();  // 40 diamonds
    EXPECT_DOUBLE_EQ(universe->Diamond().Value(), 80.0);
    EXPECT_TRUE(second.hairItems[1]->IsSelected());

    Dressing& third = RelaunchOneWorld();
    EXPECT_FALSE(third.hairItems[1]->IsBought());
    EXPECT_TRUE(third.hairItems[2]->IsSelected());
    // The unsaved purchase took the balance from 120 to 80. Since neither the balance nor the flag
    // was written, the relaunch returns to 120 with the item unowned, and the two stay consistent.
    EXPECT_DOUBLE_EQ(universe->Diamond().Value(), 120.0);
}

TEST_F(CustomizationTest, StaleOrForeignRecordsFallBackToWhatWakeLeft) {
    Dressing& d = BootOneWorld();
    auto& file = W(0).DataStorage();
    // A removed item's GUID as the worn hair; a manager's record under an item's key; an item's
    // record under a manager's key.
    struct StaleHair : IDataPersistent {
        StaleHair(std::string k, std::unique_ptr<AbstractPersistentData> r) : key(std::move(k)), record(std::move(r)) {}
        std::string key;
        std::unique_ptr<AbstractPersistentData> record;
        std::string Key() const override { return key; }
        // The record is moved out, so an instance can be stored once; a second call would hand
        // over null.
        std::unique_ptr<AbstractPersistentData> GetPersistentData() override { return std::move(record); }
        void BindPersistentData(const AbstractPersistentData*) override {}
    };
    StaleHair hair(d.hairs->guid, std::make_unique<CustomizationManager::PersistentData>(std::string("removed-guid")));
    StaleHair shirt(d.clothesItems[RoomType::Career][1]->guid,
                    std::make_unique<CustomizationManager::PersistentData>(std::string("x")));
    StaleHair living(d.clothes[RoomType::Living]->guid, std::make_unique<Customization::PersistentData>(true));
    file.Store(hair);
    file.Store(shirt);
    file.Store(living);
    // This selection exists only in the manager, while the store keeps the foreign record placed
    // above. Saving the file alone, without the universe's save, leaves that record as it is, so
    // the next launch wears the default and not this item.
    d.clothesItems[RoomType::Living][1]->Select();
    file.Save();
    // The writer has to finish before the relaunch reads the files back.
    SaveWriter::Instance().Wait();

    Dressing& next = RelaunchOneWorld();
    EXPECT_TRUE(next.hairItems[0]->IsSelected());
    EXPECT_FALSE(next.clothesItems[RoomType::Career][1]->IsBought());
    EXPECT_TRUE(next.clothesItems[RoomType::Living][0]->IsSelected());
    // A manager without any default then wears nothing.
    CustomizationManager bare;
    bare.customizations.emplace_back(next.clothesItems[RoomType::Career][1]);
    EXPECT_EQ(bare.Selected(), nullptr);
    EXPECT_EQ(bare.SelectedUsageID(), std::nullopt);
    // The room comes from the items the manager holds, so one Career shirt is enough to settle it,
    // and a manager without items has no type either.
    EXPECT_EQ(bare.TargetRoomType(), RoomType::Career);
    EXPECT_EQ(CustomizationManager().CustomType(), Customization::Type::None);
}

TEST_F(CustomizationTest, IconsFollowTheSkinColourAndTheRoomsVisualLevel) {
    Dressing& d = BootOneWorld();
    CustomHair* hair = d.hairItems[1];
    hair->icons = {{}, {}};
    hair->icons[0].tag = SkinColor::Black;
    hair->icons[0].obj = {"hair-black"};
    hair->icons[1].tag = SkinColor::White;
    hair->icons[1].obj = {"hair-white"};
    EXPECT_EQ(hair->Icon().name, "hair-white");  // None reads as White
    W(0).PersistentData()->SetSkinColor(SkinColor::Black);
    EXPECT_EQ(hair->Icon().name, "hair-black");
    hair->icons.pop_back();
    W(0).PersistentData()->SetSkinColor(SkinColor::White);
    EXPECT_EQ(hair->Icon().name, "hair-black");  // no White icon: the first
    CustomHair loose;
    loose.icons = hair->icons;
    EXPECT_EQ(loose.Icon().name, "hair-black");  // no manager, no world: the first

    CustomClothes* health = d.clothesItems[RoomType::Health][1];
    health->icons = {{"lv0"}, {"lv1"}, {"lv2"}};
    struct Case {
        int level;
        const char* icon;
    };
    // The visual level picks the icon by index, and a level beyond the list takes the last one: 7
    // with three icons gives index 2.
    for (const Case& c : {Case{0, "lv0"}, Case{2, "lv2"}, Case{7, "lv2"}}) {
        W(0).AspectHealth()->VisualLevel().SetValue(c.level);
        EXPECT_EQ(health->Icon().name, c.icon) << c.level;
    }
    CustomClothes* living = d.clothesItems[RoomType::Living][1];
    living->icons = {{"home"}, {"villa"}};
    auto& life = builders.front()->Living();
    LivingEnv villa;
    // Living clothes follow the active home and not a visual level; index 1 picks the second icon.
    villa.SetIndex(1);
    life.ActiveEnv().SetValue(Engine::Ref<LivingEnv>(&villa));
    EXPECT_EQ(living->Icon().name, "villa");
    CustomClothes bare;
    EXPECT_TRUE(bare.Icon().empty());
}

TEST_F(CustomizationTest, ACellListensOnlyWhileEnabledAndHearsEachChangeOnce) {
    Dressing& d = BootOneWorld();
    CustomizationView* cell = MakeObjectWith<CustomizationView>("Cell");
    int signals = 0;
    cell->OnDataChangedEvent.Add(1, "count", [&](IDataProvider* p, std::int32_t mask, const Engine::Any&) {
        EXPECT_EQ(p, cell);
        EXPECT_EQ(mask, 1);
        ++signals;
    });
    cell->SetEnabled(false);
    // Changing the item signals even on a disabled cell, because the call comes from the cell's
    // owner and not from a subscription.
    cell->SetCustomizatation(d.hairItems[1]);
    EXPECT_EQ(signals, 1);
    EXPECT_EQ(cell->GetCustomization(), d.hairItems[1]);
    d.hairItems[1]->SetIsBought(true);
    EXPECT_EQ(signals, 1);  // disabled: nothing heard
    // Enabling twice with a pause between would double the subscriptions if disabling did not
    // remove them. The counter is cleared afterwards, so signals from the enabling itself do not
    // count.
    cell->SetEnabled(true);
    cell->SetEnabled(false);
    cell->SetEnabled(true);
    signals = 0;
    d.hairItems[1]->SetIsBought(true);
    d.hairItems[1]->Select();
    universe->SetDiamond(Vesk::SecuredDouble(3));
    // One signal each for the bought flag, the selection and the diamonds. The flag was already
    // true, so setting it signals even without a change of value.
    EXPECT_EQ(signals, 3);
    // Another item: the old one is no longer heard.
    cell->SetCustomizatation(d.hairItems[2]);
    signals = 0;
    d.hairItems[1]->SetIsBought(false);
    d.hairItems[2]->SetIsBought(true);
    EXPECT_EQ(signals, 1);
    EXPECT_EQ(cell->BindingFilters(), (std::vector<std::string>{"init", "dynamic"}));
}

}  // namespace
}  // namespace AppearanceTests
