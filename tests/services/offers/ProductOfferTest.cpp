/*
 * Checks a limited-time offer through its states of waiting, activated, expired and purchased,
 * which are kept in preferences so that a new object takes up where the last one stopped. Tests
 * push it along with a trigger's announced value, frames that run its half-second timer, a moved
 * device clock and purchase events sent through the dispatcher. State left by an earlier launch is
 * written to preferences before Begin, which reads it. A second fixture puts one offer in each of
 * two worlds and checks that the button and the popup follow the current one.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "economy/items/AspectType.h"
#include "economy/settings/Settings.h"
#include "foundation/events/EventDispatcher.h"
#include "platform/runtime/DeviceClock.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Image.h"
#include "services/executors/Executor.h"
#include "services/offers/OfferButton.h"
#include "services/offers/OfferManager.h"
#include "services/offers/OfferView.h"
#include "services/offers/ProductOffer.h"
#include "services/store/Store.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/WorldBuilder.h"
#include "ui/popups/PopupController.h"
#include "ui/popups/SpecialOfferPopup.h"

namespace {

using State = ProductOffer::State;

// A progress source whose value the test sets and announces.
class Trigger : public Engine::Asset, public IOfferTrigger {
public:
    void AddConditionChanged(ConditionEvent::Handler handler) override { changed.Add(std::move(handler)); }
    void RemoveConditionChanged(const ConditionEvent::Handler& handler) override { changed.Remove(handler); }
    std::int32_t GetConditionValue(std::int32_t) const override { return value; }
    // Takes a zero-based index and reports it plus one, so Unlock(2) yields 3 and meets a
    // threshold of 3. The value is stored before the event, so a handler that asks for it again
    // sees the new number.
    void Unlock(std::int32_t generatorIndex) {
        value = generatorIndex + 1;
        changed.Invoke(0, value);
    }
    std::int32_t value = 0;
    ConditionEvent changed;
};

class ProductOfferTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        MakeScene();
        MakeObjectWith<Executor>("Executors");
    }
    void TearDown() override {
        // Offers are destroyed while the engine fixture and the trigger they point to still exist.
        offers.clear();
        EngineFixture::TearDown();
    }

    // A new offer object over the same preferences: what the next launch sees.
    ProductOffer& Offer(std::int32_t threshold = 3) {
        auto offer = std::make_unique<ProductOffer>();
        // The key is the prefix of the saved entries: this one gives man_starter_pack_state and
        // man_starter_pack_endtime.
        offer->key = "man_starter_pack";
        offer->productId = "starter_pack";
        offer->analyticsName = "starter_pack";
        offer->offerDuration = 3600.0;
        offer->triggerCondition.target = &trigger;
        offer->triggerCondition.value = threshold;
        // The fields are filled in before Wakeup. Begin is left to the test, which may need to
        // prepare preferences or the trigger first.
        offer->Wakeup();
        offer->OnActivated.Add(this, "activated", [this](ProductOffer&, bool on) { notices.push_back(on ? "on" : "off"); });
        offer->OnTimerChanged.Add(this, "timer", [this](ProductOffer&) { ++timerSteps; });
        offers.push_back(std::move(offer));
        // The reference survives later calls: a growing vector moves the pointers, not the offers.
        return *offers.back();
    }
    // Announces a purchase as the store would, with the product id wrapped as a std::string, to
    // every listener and not to one chosen offer.
    void Bought(const std::string& id) {
        Vesk::EventDispatcher::Instance().Dispatch(Vesk::EventType::PurchaseSuccess, Engine::Any(id));
    }
    // Seconds since the Unix epoch by the device clock, the unit in which end times are saved.
    double Now() const { return (Engine::DeviceClock::UtcNow() - Engine::DateTime(1970, 1, 1, Engine::DateTimeKind::Utc)).TotalSeconds(); }

    Trigger trigger;
    std::vector<std::unique_ptr<ProductOffer>> offers;
    // Shared by all offers a test makes, so it is cleared where a second one is to be watched
    // alone.
    std::vector<std::string> notices;
    int timerSteps = 0;
};

TEST_F(ProductOfferTest, WaitsForItsConditionThenRunsForItsDuration) {
    ProductOffer& offer = Offer();
    offer.Begin();
    EXPECT_EQ(offer.CurrentState(), State::Waiting);
    trigger.Unlock(1);
    EXPECT_EQ(offer.CurrentState(), State::Waiting) << "the second generator is below the threshold";
    trigger.Unlock(2);
    EXPECT_EQ(offer.CurrentState(), State::Activated);
    EXPECT_EQ(notices, std::vector<std::string>{"on"});
    // Now() is read again after the activation, so this near-exact match needs the device clock to
    // stand still between the two.
    EXPECT_DOUBLE_EQ(offer.EndTime(), Now() + 3600.0);
    // 1 is the saved form of Activated. The default of -1 tells a missing entry from a saved
    // state.
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("man_starter_pack_state", -1), 1);
    EXPECT_EQ(trigger.changed.Count(), 0u) << "the trigger is no longer followed";
}

TEST_F(ProductOfferTest, AConditionMetAtBeginActivatesAtOnceWithOneStepRoutine) {
    trigger.value = 3;
    ProductOffer& offer = Offer();
    offer.Begin();
    EXPECT_EQ(offer.CurrentState(), State::Activated);
    EXPECT_TRUE(offer.TimerRunning());
    // Begin already started the timer, so this call must change nothing; a second routine would
    // double the steps to four.
    offer.StartTimer();
    // Steps fall at about 0.5 and 1.0 seconds; the extra hundredth makes sure that the second is
    // reached.
    RunSeconds(1.01, 0.05);
    EXPECT_EQ(timerSteps, 2) << "one step each half second, from one routine";
}

TEST_F(ProductOfferTest, APeriodThatEndedWhileClosedExpiresOnTheFirstStepAndRestsADay) {
    // Leaves the preferences as a launch with a running offer would, with its end 100 seconds in
    // the past.
    Engine::PlayerPrefs::SetInt("man_starter_pack_state", 1);
    Vesk::Settings::PrefsSetDouble("man_starter_pack_endtime", Now() - 100.0);
    ProductOffer& offer = Offer();
    offer.Begin();
    // Begin restores the saved state as it is; the end time is first compared on a timer step.
    EXPECT_EQ(offer.CurrentState(), State::Activated);
    RunSeconds(0.55, 0.05);
    EXPECT_EQ(offer.CurrentState(), State::Expired);
    // The rest counts from the moment of expiry, not from the old end time, which would give 100
    // seconds less.
    EXPECT_DOUBLE_EQ(offer.EndTime(), Now() + ProductOffer::WarmingDuration);
    // Restoring a running offer sends no "on", so the expiry's "off" is the sole notice.
    EXPECT_EQ(notices, std::vector<std::string>{"off"});

    // The device clock moved a day forward during the rest: the next step offers it again.
    SetDeviceUtcNow(Engine::DeviceClock::UtcNow().AddDays(1).AddSeconds(1));
    RunSeconds(0.55, 0.05);
    // The trigger's value is still 0 here: after a rest the offer returns without its condition
    // being met again.
    EXPECT_EQ(offer.CurrentState(), State::Activated);
    EXPECT_EQ(notices, (std::vector<std::string>{"off", "on"}));
}

TEST_F(ProductOfferTest, BuyingItsProductEndsTheOfferForGoodAcrossRestarts) {
    trigger.value = 3;
    ProductOffer& offer = Offer();
    offer.Begin();
    Bought("gem_pack_1");
    EXPECT_EQ(offer.CurrentState(), State::Activated) << "another product leaves it alone";
    Bought("starter_pack");
    EXPECT_EQ(offer.CurrentState(), State::Purchased);
    EXPECT_EQ(notices, (std::vector<std::string>{"on", "off"}));
    EXPECT_FALSE(offer.TimerRunning());
    // 3 is the saved form of Purchased, and it is what the next object reads.
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("man_starter_pack_state", -1), 3);

    notices.clear();
    ProductOffer& next = Offer();
    next.Begin();
    EXPECT_EQ(next.CurrentState(), State::Purchased);
    EXPECT_FALSE(next.TimerRunning());
    EXPECT_TRUE(notices.empty());
}

TEST_F(ProductOfferTest, APurchaseDuringTheRestAlsoEndsIt) {
    // 2 is the saved form of Expired; the end time then marks the end of the rest, and the timer
    // runs on to watch for it.
    Engine::PlayerPrefs::SetInt("man_starter_pack_state", 2);
    Vesk::Settings::PrefsSetDouble("man_starter_pack_endtime", Now() + 1000.0);
    ProductOffer& offer = Offer();
    offer.Begin();
    EXPECT_TRUE(offer.TimerRunning());
    Bought("starter_pack");
    EXPECT_EQ(offer.CurrentState(), State::Purchased);
    EXPECT_TRUE(notices.empty()) << "a resting offer has no button to hide";
}

TEST_F(ProductOfferTest, AProductBoughtElsewhereMakesItPurchasedAtBegin) {
    Store::Purchases["starter_pack"] = 1;
    // With a threshold of 0 the trigger's 0 already meets the condition, so the earlier purchase
    // alone keeps the offer from activating.
    ProductOffer& offer = Offer(0);
    offer.Begin();
    EXPECT_EQ(offer.CurrentState(), State::Purchased);
    EXPECT_TRUE(Logs().Contains(Engine::LogLevel::Info, ": Non Prerequisite. Do nothing"));
}

TEST_F(ProductOfferTest, PurchaseBeforeTheStoreExistsIsLogged) {
    Offer().Purchase();
    EXPECT_TRUE(Logs().Contains(Engine::LogLevel::Error, "Store not initialized"));
}

// Both worlds' offers run; the button and the popup follow the current world's.
class OfferWorldsTest : public ProductOfferTest {
protected:
    void SetUp() override {
        ProductOfferTest::SetUp();
        // The man's world comes first, so offers[0] is his and offers[1] is hers.
        for (auto* builder : {&man, &woman}) {
            auto offer = std::make_unique<ProductOffer>();
            // Separate keys keep the two saved states apart. The product id below is shared, so
            // one purchase ends both offers.
            offer->key = builder == &man ? "man_offer" : "woman_offer";
            offer->productId = "starter_pack";
            offer->offerDuration = 600.0;
            offer->triggerCondition.target = &builder->Aspect(AspectType::Health);
            managers.push_back(std::make_unique<OfferManager>());
            // The manager gets a plain pointer; the offers list keeps ownership.
            managers.back()->specialOffer = offer.get();
            builder->World().offerManager = managers.back().get();
            offers.push_back(std::move(offer));
        }
        // Both worlds must be joined in the universe before the boot, which brings both offers to
        // life: no test here calls Wakeup or Begin.
        universe = &man.MakeUniverse({&woman});
        man.Boot();
    }

    TestSupport::WorldBuilder man{"man.dat"};
    TestSupport::WorldBuilder woman{"woman.dat"};
    std::vector<std::unique_ptr<OfferManager>> managers;
    Universe* universe = nullptr;
};

TEST_F(OfferWorldsTest, AWorldSwitchRetargetsTheButtonAndThePopup) {
    ProductOffer& manOffer = *offers[0];
    ProductOffer& womanOffer = *offers[1];
    ASSERT_EQ(manOffer.CurrentState(), State::Activated);
    ASSERT_EQ(womanOffer.CurrentState(), State::Activated);
    auto* controller = MakeObjectWith<PopupController>("Popups");
    Engine::SceneObject* popupObject = MakeObject("SpecialOffer", controller->sceneObject());
    auto* view = popupObject->AddComponent<OfferView>();
    popupObject->AddComponent<SpecialOfferPopup>();
    // The popup starts closed, so that ShowSpecialOffer is what opens it and gives the view its
    // offer.
    popupObject->SetActive(false);
    auto* button = MakeObjectWith<OfferButton>("OfferButton");
    // The content is a child object, so hiding it leaves the button's own object active and able
    // to react to a later world or offer.
    button->content = MakeObject("Content", button->sceneObject());

    button->OnWorldChanged();
    EXPECT_EQ(button->Offer(), &manOffer);
    EXPECT_TRUE(button->content->activeSelf());
    controller->ShowSpecialOffer();
    EXPECT_EQ(view->Offer(), &manOffer);
    controller->DismissCurrent();
    EXPECT_EQ(view->Offer(), nullptr) << "set down when it closes";

    universe->SetWorld(&woman.World());
    // The test tells the button of the switch itself; the popup picks up the current world's offer
    // when it is shown.
    button->OnWorldChanged();
    EXPECT_EQ(button->Offer(), &womanOffer);
    controller->ShowSpecialOffer();
    EXPECT_EQ(view->Offer(), &womanOffer);
    EXPECT_EQ(manOffer.CurrentState(), State::Activated) << "the first world's offer keeps running";

    // Buying from the popup's offer closes the popup and hides the button.
    Bought("starter_pack");
    EXPECT_FALSE(popupObject->activeSelf());
    EXPECT_FALSE(button->content->activeSelf());
}

}  // namespace
