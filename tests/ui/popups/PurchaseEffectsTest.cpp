/*
 * Checks what the player sees and hears after a store purchase, apart from the granting itself.
 * Bought counts a purchase and sends the success event; the effects component answers with reward
 * popups and a sound, and the starter pack popup closes on its own product. The fixture records
 * the reward data as each popup begins to show and the name of each clip played, so a test reads
 * order and content from two plain lists.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "foundation/events/EventDispatcher.h"
#include "services/store/Inventory.h"
#include "services/store/Store.h"
#include "tests/support/EngineFixture.h"
#include "tests/ui/popups/ShopFixture.h"
#include "ui/popups/PurchaseEffects.h"
#include "ui/popups/StarterPackPopup.h"
#include "ui/widgets/SoundManager.h"

namespace {

// Names every clip the effect source is asked to play.
class HeardClips : public Engine::Audio::IAudioOutput {
public:
    void OnPlay(Engine::Audio::AudioSource&, const Engine::Audio::AudioClip& clip, bool, float) override {
        names.push_back(clip.name());
    }
    void OnStop(Engine::Audio::AudioSource&) override {}
    std::vector<std::string> names;
};

class PurchaseEffectsTest : public ShopTests::ShopFixture {
protected:
    void SetUp() override {
        // The base fixture goes first, since the popups and the layer used below come from it.
        ShopFixture::SetUp();
        // Every reward popup shown on the layer, copies included, in the order shown.
        popups->events.onBeginShow.AddListener(this, "NoteReward", [this](PopupContainer*, Popup* popup) {
            if (auto* reward = dynamic_cast<RewardPopup*>(popup)) rewards.push_back(reward->Data());
        });
        Engine::SceneObject* starterObject = MakeObject("StarterPackPopup", layer);
        // The popup starts hidden; its purchase handler is registered by hand just below.
        starterObject->SetActive(false);
        starter = starterObject->AddComponent<StarterPackPopup>();
        Vesk::EventDispatcher::Instance().AddListener(
            Vesk::EventType::PurchaseSuccess,
            Vesk::EventDispatcher::Handler(starter, "OnPurchaseSuccess",
                                           [this](Vesk::EventType t, const Engine::Any& d) { starter->OnPurchaseSuccess(t, d); }));
        effects = MakeObjectWith<PurchaseEffects>("PurchaseEffects");

        Engine::SceneObject* soundObject = MakeObject("Sounds");
        // Kept inactive while the clips are assigned, so the manager is switched on with them in
        // place.
        soundObject->SetActive(false);
        auto* sounds = soundObject->AddComponent<SoundManager>();
        // Each clip carries the name of its field, which is what Heard looks up. The button clip
        // is there so that a wrong click sound would be noticed.
        for (auto [clip, name] : {std::pair{&sounds->button, "button"}, std::pair{&sounds->popup, "popup"},
                                  std::pair{&sounds->iapPurchased, "iapPurchased"}}) {
            *clip = std::make_shared<Engine::Audio::AudioClip>(name, 0.2f, 22050, 1);
        }
        soundObject->SetActive(true);
        heard = std::make_shared<HeardClips>();
        Engine::Audio::AudioSource::SetOutput(heard);
    }
    void TearDown() override {
        // The output is set for the audio source class, not for one object, so it is taken off
        // here; left in place, it would carry over into the next test.
        Engine::Audio::AudioSource::SetOutput(nullptr);
        ShopFixture::TearDown();
    }
    bool Heard(const std::string& name) const {
        return std::find(heard->names.begin(), heard->names.end(), name) != heard->names.end();
    }

    void Bought(const std::string& id) {
        // Counted before the event goes out, so a handler that looks at the purchases already
        // finds this one.
        Store::Purchases[id] += 1;
        Vesk::EventDispatcher::Instance().Dispatch(Vesk::EventType::PurchaseSuccess, Engine::Any(id));
    }

    // Copies of the data, oldest first, so they can still be read after the popups are closed.
    std::vector<RewardData> rewards;
    StarterPackPopup* starter = nullptr;
    PurchaseEffects* effects = nullptr;
    std::shared_ptr<HeardClips> heard;
};

TEST_F(PurchaseEffectsTest, APackShowsItsBoostBeneathItsDiamonds) {
    Bought("starter_pack");  // 150 diamonds and an hour of x10
    ASSERT_EQ(rewards.size(), 2u);
    EXPECT_EQ(rewards[0].type, RewardType::MoneyBoost);
    EXPECT_DOUBLE_EQ(rewards[0].value.Value(), 10.0);
    EXPECT_DOUBLE_EQ(rewards[0].duration.Value(), 3600.0);
    EXPECT_EQ(rewards[1].type, RewardType::Diamond) << "pushed last: seen first, on top";
    EXPECT_DOUBLE_EQ(rewards[1].value.Value(), 150.0);
    for (const RewardData& r : rewards) EXPECT_FALSE(r.autoAdd) << "the economy granted it already";
    // Bought only counts and announces, so a balance above 0 would mean that a popup had paid the
    // pack by itself.
    EXPECT_DOUBLE_EQ(universe->Diamond().Value(), 0.0);
    EXPECT_TRUE(Heard("iapPurchased"));
    EXPECT_FALSE(Heard("button")) << "a purchase is not a click";
}

TEST_F(PurchaseEffectsTest, ProductsOfAnotherWorldOrUnknownShowNothing) {
    Inventory::Product* womans = Inventory::Instance()->Find("woman_income_x2");
    ASSERT_TRUE(womans);
    // Gives the product 30 gems to show, so that an empty list is due to its world and not to a
    // lack of bonuses.
    womans->bonuses.push_back(Inventory::Bonus{Inventory::BonusType::Gem, 30, {}});
    Bought("woman_income_x2");
    EXPECT_TRUE(rewards.empty()) << "the man world is current";
    EXPECT_FALSE(Heard("iapPurchased")) << "nothing shown, nothing heard";
    Bought("no_such_product");
    EXPECT_TRUE(rewards.empty());
    effects->SetEnabled(false);
    Bought("gem_pack_1");
    EXPECT_TRUE(rewards.empty()) << "disabled, it does not listen";
    effects->SetEnabled(true);
    Bought("gem_pack_1");
    // One reward and not two: the purchase made while disabled is not replayed, and switching back
    // on does not listen twice.
    EXPECT_EQ(rewards.size(), 1u);
}

TEST_F(PurchaseEffectsTest, TheStarterPackPopupClosesOnItsOwnPurchaseOnlyAndStaysClosed) {
    auto* opener = MakeObjectWith<StarterPackOpenerButton>("Opener");
    opener->Open();
    ASSERT_TRUE(starter->IsShown());
    Bought("gem_pack_1");
    EXPECT_EQ(rewards.size(), 1u);
    // Takes the gem reward off the top, so the check that follows is about the starter pack popup
    // beneath it.
    popups->DismissCurrent();
    EXPECT_TRUE(starter->IsShown()) << "another purchase leaves it open";

    Bought("starter_pack");
    EXPECT_FALSE(starter->IsShown());
    // One reward from the gem pack plus the pack's two, its boost and its diamonds.
    EXPECT_EQ(rewards.size(), 3u);
    // One dismissal for each of the pack's two rewards.
    popups->DismissCurrent();
    popups->DismissCurrent();
    EXPECT_FALSE(starter->IsShown()) << "closing the rewards never brings it back";
    opener->Open();
    EXPECT_FALSE(starter->IsShown()) << "bought once, never offered again";
}

}  // namespace
