/*
 * Checks the product catalogue's readers and the store's handling of purchases, from the
 * platform's answer to the grant. A purchase normally runs through Buy, whose frame lets the
 * platform answer; the store then hands the product to the handler of PurchasesQueue, counts it
 * and announces it on the bus. Tests compare three traces of this: the fixture's events, its
 * grants, and the stored counts and transactions. Calling ProcessPurchase directly imitates a
 * delivery that no tap began, so no PurchaseStart appears. Whether InstallGrants comes before or
 * after the purchase decides whether a grant is immediate or waits in the queue.
 */
#include <gtest/gtest.h>

#include "platform/runtime/GlobalState.h"
#include "platform/runtime/Reflection.h"
#include "platform/runtime/TimeSpan.h"
#include "platform/sdk/AnalyticsSink.h"
#include "platform/ui/Image.h"
#include "services/store/ProductButton.h"
#include "services/store/PurchaseListener.h"
#include "tests/services/store/StoreFixture.h"

namespace {

using Engine::LogLevel;
using Engine::Sdk::PurchasingPlatform;
using Strings = std::vector<std::string>;

// These cases never start the store, so the readers work from the catalogue alone.
class CatalogueTest : public TestSupport::StoreFixture {};
class StoreTest : public TestSupport::StoreFixture {};

TEST_F(CatalogueTest, PriceTiersMatchWithinHalfADollar) {
    EXPECT_EQ(Inventory::PriceTiers.size(), 87u);
    // A tier is a position counted from 1: 999.99 gives 87, the last of 87 entries. 0 means that
    // no entry is near enough, as for a price of 0 or for 52, which lies 2.99 below the 54.99 of
    // tier 51.
    const std::pair<float, int> cases[] = {{4.99f, 5}, {54.99f, 51}, {999.99f, 87}, {0.0f, 0}, {52.0f, 0}, {124.99f, 63}};
    for (const auto& [price, tier] : cases) {
        Inventory::Product product;
        product.price = price;
        EXPECT_EQ(product.PriceTier(), tier) << price;
    }
}

// A new start clears the game's state before it registers the resources' types.
TEST(StoreStateTest, ClearingTheGameStateLeavesAnUnloadedCatalogueUnloaded) {
    // A precondition: had something loaded the catalogue earlier, the check after ClearGame would
    // prove nothing. Loaded must only look, without loading.
    ASSERT_EQ(Inventory::Loaded(), nullptr);
    Engine::GlobalState::ClearGame();
    EXPECT_EQ(Inventory::Loaded(), nullptr);
}

TEST_F(CatalogueTest, BonusReadersTakeTheFirstBonusAndDivideWholeUnits) {
    // Two bonuses of one type tell first from sum: the reader gives 5400, not 14400. Whole units
    // are cut off, not rounded: 5400 s is 1.5 hours and reads as 1, and 90 s is 1.5 minutes and
    // reads as 1. A type that is absent, like the gems, reads as 0.
    Inventory::Product product;
    product.bonuses = {{Inventory::BonusType::TimeTravel, 5400, {}},
                       {Inventory::BonusType::TimeTravel, 9000, {}},
                       {Inventory::BonusType::X10GoldDuration, 90, {}}};
    EXPECT_EQ(product.TimeTravelDuration(), 5400);
    EXPECT_EQ(product.TimeTravelDurationHours(), 1);
    EXPECT_EQ(product.X10GoldDurationMinutes(), 1);
    EXPECT_EQ(product.GemBonus(), 0);
    EXPECT_EQ(product.BonusesByType(Inventory::BonusType::TimeTravel).size(), 2u);
    // Without a world the factor is 1: one gold per travelled second.
    EXPECT_DOUBLE_EQ(product.TempTimeTravelGold().Value(), 5400.0);
}

TEST_F(CatalogueTest, PricesAndTextsFallBackToTheAuthoredValuesUntilThePlatformAnswers) {
    Inventory::Product& gems = Product("gem_pack_1");
    EXPECT_EQ(gems.LocalizedPriceString(), "$1.99");
    EXPECT_FLOAT_EQ(gems.LocalizedPrice(), 1.99f);
    EXPECT_EQ(gems.LocalizedDescription(), gems.description);
    EXPECT_FALSE(gems.InterstitialFree());
    EXPECT_TRUE(Product("gem_pack_2").InterstitialFree());
    // The shop binds these readers by name.
    const Engine::ClassInfo* info = Engine::Reflection::Find<Inventory::Product>();
    ASSERT_NE(info, nullptr);
    // Renaming one of these readers would still compile and would break only the lookup by string,
    // so the names are pinned here.
    for (const char* name : {"LocalizedPriceString", "PriceTier", "TempTimeTravelGoldStr", "HasBought", "GemBonus"}) {
        EXPECT_NE(info->FindProperty(name), nullptr) << name;
    }
}

TEST_F(StoreTest, AConsumableBoughtTwiceCountsTwiceAndItsPriceTwice) {
    InstallGrants();
    StartStore();
    Buy("gem_pack_1");
    EXPECT_EQ(Store::GetBoughtCount("gem_pack_1"), 1);
    EXPECT_TRUE(Store::ShouldShowAds()) << "1.99 paid";
    Buy("gem_pack_1");
    EXPECT_EQ(Store::GetBoughtCount("gem_pack_1"), 2);
    // The sum is derived from count times price, so two purchases make 3.98. That crosses the
    // limit of 2.5 which the single 1.99 stayed under.
    EXPECT_FLOAT_EQ(Store::PaymentSum(), 2 * 1.99f);
    EXPECT_FALSE(Store::ShouldShowAds()) << "3.98 paid";
    EXPECT_EQ(grants, (Strings{"gem_pack_1", "gem_pack_1"}));
    // Success comes between start and finish, and the second purchase repeats the full sequence.
    EXPECT_EQ(events, (Strings{"StoreInitialized", "PurchaseStart gem_pack_1", "PurchaseSuccess gem_pack_1",
                               "PurchaseFinish gem_pack_1", "PurchaseStart gem_pack_1", "PurchaseSuccess gem_pack_1",
                               "PurchaseFinish gem_pack_1"}));
    // The counts are the scrambled preferences, read again by the next process.
    RestartStore();
    EXPECT_EQ(Store::GetBoughtCount("gem_pack_1"), 2);
}

TEST_F(StoreTest, AdvertsEndOnceThePaymentsReachTwoAndAHalf) {
    StartStore();
    const std::pair<float, bool> cases[] = {{0.0f, true}, {2.49f, true}, {2.5f, false}, {2.51f, false}};
    for (const auto& [price, adverts] : cases) {
        // Product returns a reference into the catalogue, so the new price is the one PaymentSum
        // reads. With a count of 1 the sum equals the price, and the limit can be tested on both
        // sides: 2.49 keeps the adverts, exactly 2.5 ends them.
        Product("gem_pack_1").price = price;
        Store::Purchases = {{"gem_pack_1", 1}};
        EXPECT_FLOAT_EQ(Store::PaymentSum(), price);
        EXPECT_EQ(Store::ShouldShowAds(), adverts) << price << " paid";
    }
}

TEST_F(StoreTest, ANonConsumableProcessedAgainIsNotGrantedAgain) {
    InstallGrants();
    Store& store = StartStore();
    Buy("starter_pack");
    EXPECT_EQ(Store::GetBoughtCount("starter_pack"), 1);
    events.clear();
    Engine::Sdk::StoreProduct again = *store.GetProduct("starter_pack");
    // A new transaction id keeps the check for repeated transactions out of play, so only the
    // existing count of this product can refuse it.
    again.transactionID = "another";
    // A refused purchase is still answered with Complete, so the platform can close it instead of
    // holding it open.
    EXPECT_EQ(store.ProcessPurchase(again), Engine::Sdk::PurchaseProcessingResult::Complete);
    EXPECT_TRUE(Logs().Contains(LogLevel::Error, "Product starter_pack already bought"));
    // PurchaseFinish is sent even without a grant, while PurchaseSuccess is left out.
    EXPECT_EQ(events, Strings{"PurchaseFinish starter_pack"});
    EXPECT_EQ(grants, Strings{"starter_pack"});
    EXPECT_EQ(Store::GetBoughtCount("starter_pack"), 1);
}

TEST_F(StoreTest, ASubscriptionCountsOnlyOutsideItsFreeTrial) {
    // The recorder has to exist before the first purchase, or an event sent during the trial would
    // go unseen.
    Engine::Sdk::AnalyticsRecorder recorder;
    // Picks the subscription events out of everything sent to this one sink, reading the recorder
    // anew on each call.
    auto subscribes = [&] {
        std::vector<Engine::Sdk::AnalyticsRecord> found;
        for (const auto& r : recorder.Of("appsflyer")) {
            if (r.name == "af_subscribe") found.push_back(r);
        }
        return found;
    };
    InstallGrants();
    Store& store = StartStore();
    EXPECT_TRUE(Store::ShouldShowAds());
    Buy("vip");
    EXPECT_TRUE(Product("vip").FreeTrial());
    EXPECT_TRUE(store.VipSubscribed());
    EXPECT_FALSE(Store::ShouldShowAds()) << "VIP";
    // The trial gives VIP and a grant but leaves the purchase count at 0. Its transaction is
    // recorded all the same, so the count and the list of transactions may differ.
    EXPECT_EQ(Store::GetBoughtCount("vip"), 0);
    ASSERT_EQ(Store::RecordedTransactions("vip").size(), 1u);
    EXPECT_TRUE(subscribes().empty()) << "no attribution during the free trial";

    // Four days later the trial is over; the renewal is processed as a paid purchase.
    SetDeviceUtcNow(Engine::DeviceClock::UtcNow().AddDays(4));
    Engine::Sdk::StoreProduct renewal = *store.GetProduct("vip");
    // The renewal needs its own id, because a recorded one would be refused as a repeat.
    renewal.transactionID = "renewal-1";
    store.ProcessPurchase(renewal);
    EXPECT_FALSE(Product("vip").FreeTrial());
    EXPECT_EQ(Store::GetBoughtCount("vip"), 1);
    EXPECT_EQ(Store::RecordedTransactions("vip").size(), 2u);
    EXPECT_EQ(grants, (Strings{"vip", "vip"}));
    const auto sent = subscribes();
    ASSERT_EQ(sent.size(), 1u);
    // Strings compares element by element, so the order of the keys is checked along with their
    // names.
    EXPECT_EQ(sent[0].Keys(), (Strings{"af_currency", "af_revenue", "af_content_id", "renewal"}));
    EXPECT_EQ(sent[0].Text("af_currency"), "USD");
    EXPECT_EQ(sent[0].Text("af_revenue"), "7.99");
    EXPECT_EQ(sent[0].Text("renewal"), "true");
}

TEST_F(StoreTest, APurchaseBeforeTheEconomyIsReadyIsCountedAtOnceAndGrantedOnceLater) {
    StartStore();
    Buy("gem_pack_1");
    // Counting does not wait for the economy; only the grant stays in the queue.
    EXPECT_EQ(Store::GetBoughtCount("gem_pack_1"), 1);
    EXPECT_TRUE(grants.empty());
    // Setting the handler delivers the waiting product at once, without a frame. The Step that
    // follows shows that the queue was emptied and does not deliver it again.
    InstallGrants();
    EXPECT_EQ(grants, Strings{"gem_pack_1"});
    Step();
    EXPECT_EQ(grants, Strings{"gem_pack_1"});
}

TEST_F(StoreTest, AFailedInitialisationStillSignalsReady) {
    // The failure has to be arranged before Initialize, which starts the request.
    PurchasingPlatform::FailInitialization(Engine::Sdk::InitializationFailureReason::AppNotKnown);
    int stateChanges = 0;
    int readySignals = 0;
    PurchaseHandler::InitializedQueue.SetHandler([&](const Engine::Any&) { ++readySignals; });
    Store::Initialize();
    // The instance exists only after Initialize. Subscribing this late still works because the
    // platform answers in the next frame, as Ready being false confirms.
    Store::Instance()->StateChanged.Add(this, "count", [&](Store&) { ++stateChanges; });
    EXPECT_FALSE(Store::Instance()->Ready());
    Step();
    Store& store = *Store::Instance();
    EXPECT_TRUE(Logs().Contains(LogLevel::Error, "Store.OnInitializeFailed AppNotKnown"));
    EXPECT_EQ(stateChanges, 1);
    EXPECT_EQ(readySignals, 1);
    EXPECT_EQ(events, Strings{"StoreInitialized"});
    // Ready says that the platform has answered, Initialized that it answered with success. Code
    // waiting for the store must not hang on a failure, so the two differ here.
    EXPECT_TRUE(store.Ready());
    EXPECT_FALSE(store.Initialized());
    EXPECT_FALSE(store.VipSubscribed());
    // The purchase is refused before PurchaseStart, which is why the list of events stays as it
    // was.
    store.Purchase("gem_pack_1");
    EXPECT_TRUE(Logs().Contains(LogLevel::Error, "Store not initialized"));
    EXPECT_EQ(events, Strings{"StoreInitialized"});
}

TEST_F(StoreTest, APlayerCancellingOrAFailedPaymentEndsTheAttemptWithoutGrant) {
    InstallGrants();
    PurchasingPlatform::SetPolicy("gem_pack_1", std::string("cancel"));
    StartStore();
    Buy("gem_pack_1");
    EXPECT_TRUE(Logs().Contains(LogLevel::Error, "OnPurchaseFailed gem_pack_1 UserCancelled"));
    // A cancelled attempt still ends with PurchaseFinish, so whoever reacted to the start also
    // hears the end.
    EXPECT_EQ(events, (Strings{"StoreInitialized", "PurchaseStart gem_pack_1", "PurchaseFinish gem_pack_1"}));
    EXPECT_TRUE(grants.empty());
    EXPECT_EQ(Store::GetBoughtCount("gem_pack_1"), 0);
}

// What is granted, counted and announced when something goes wrong.
TEST_F(StoreTest, NoSuccessIsAnnouncedWhenNothingWasGranted) {
    Store& store = StartStore();
    // An exception from the handler stays inside the store, which logs its text. The product is
    // then neither counted nor announced as a success.
    PurchaseHandler::PurchasesQueue.SetHandler([](Inventory::Product* const&) { throw std::runtime_error("grant broke"); });
    Buy("gem_pack_1");
    EXPECT_TRUE(Logs().Contains(LogLevel::Error, "Error handling purchase gem_pack_1 (grant broke)"));
    EXPECT_EQ(Store::GetBoughtCount("gem_pack_1"), 0);

    // A real platform record with only its id changed, so the missing catalogue entry is the one
    // thing wrong with it. It too ends with PurchaseFinish.
    Engine::Sdk::StoreProduct ghost = *store.GetProduct("gem_pack_2");
    ghost.definition.id = "ghost_pack";
    store.ProcessPurchase(ghost);
    EXPECT_TRUE(Logs().Contains(LogLevel::Error, "No Product ghost_pack"));
    EXPECT_EQ(events, (Strings{"StoreInitialized", "PurchaseStart gem_pack_1", "PurchaseFinish gem_pack_1",
                               "PurchaseFinish ghost_pack"}));
}

TEST_F(StoreTest, ATransactionDeliveredAgainIsNotGrantedTwice) {
    InstallGrants();
    Store& store = StartStore();
    Buy("gem_pack_1");
    // Copied by value, because the store and its records are replaced by the restart. The product
    // is a consumable, so its count of 1 would not stop a second grant; the transaction id has to.
    const Engine::Sdk::StoreProduct record = *store.GetProduct("gem_pack_1");
    ASSERT_TRUE(record.transactionID.has_value());
    // As after a stop between the grant and the platform hearing "complete": the same id again.
    RestartStore();
    // Drops the StoreInitialized of the restart. The grants are left alone: they belong to the
    // fixture and span both processes, so one entry means one grant in total.
    events.clear();
    EXPECT_EQ(Store::Instance()->ProcessPurchase(record), Engine::Sdk::PurchaseProcessingResult::Complete);
    EXPECT_TRUE(Logs().Contains(LogLevel::Error, "is already recorded: not granted again"));
    EXPECT_EQ(grants, Strings{"gem_pack_1"});
    EXPECT_EQ(Store::GetBoughtCount("gem_pack_1"), 1);
    EXPECT_EQ(events, Strings{"PurchaseFinish gem_pack_1"});
}

TEST_F(StoreTest, AnUnreadableCountReadsAsZeroAndTheStoreStillStarts) {
    // The broken values go in before the store starts, under the scrambled keys it reads. The
    // errors below name the plain keys, which makes them findable in a log.
    Engine::PlayerPrefs::SetString(Vesk::Settings::ScrambledKey("iap-gem_pack_2"), "%%% not scrambled %%%");
    Engine::PlayerPrefs::SetString(Vesk::Settings::ScrambledKey("vip-transactions"), "%%%");
    StartStore();
    EXPECT_EQ(Store::GetBoughtCount("gem_pack_2"), 0);
    EXPECT_TRUE(Store::RecordedTransactions("vip").empty());
    EXPECT_TRUE(Logs().Contains(LogLevel::Error, "iap-gem_pack_2"));
    EXPECT_TRUE(Logs().Contains(LogLevel::Error, "vip-transactions"));
    EXPECT_TRUE(Store::Instance()->Initialized());
}

TEST_F(StoreTest, ProductButtonBuysOnClickAndAlwaysPlaysTheButtonSound) {
    auto* canvas = MakeCanvas("Shop");
    auto* image = MakeElement<Engine::UI::Image>("Buy", canvas, {200, 100});
    auto* button = image->sceneObject()->AddComponent<ProductButton>();
    // The catalogue refuses an unknown id before the store is asked, hence no complaint about the
    // store.
    button->productId = "nope";
    Click(image);
    EXPECT_FALSE(Logs().Contains(LogLevel::Error, "Store not initialized"));
    EXPECT_TRUE(Logs().Contains(LogLevel::Error, "No product id 'nope'"));
    // The fixture's sound manager has no clip, so this error is the trace that the button tried to
    // play its sound, once per click even when the purchase fails.
    EXPECT_EQ(Logs().Count(LogLevel::Error, "No audio clip!!!"), 1u);

    button->SetProductId("gem_pack_1");
    Click(image);
    EXPECT_TRUE(Logs().Contains(LogLevel::Error, "Store not initialized")) << "tapped before the store exists";
    EXPECT_EQ(Logs().Count(LogLevel::Error, "No audio clip!!!"), 2u);

    InstallGrants();
    StartStore();
    Click(image);
    Step();
    // One grant for three clicks: the tap made before the store existed was not kept for later.
    EXPECT_EQ(grants, Strings{"gem_pack_1"});
}

TEST_F(StoreTest, ProductProvidersFollowTheirProductAndListenersHearSuccesses) {
    auto* provider = MakeObjectWith<ProductDataProvider>("Provider");
    int changes = 0;
    provider->AddOnDataChangedEvent(DataChangedHandler(this, "count", [&](IDataProvider*, std::int32_t mask, const Engine::Any&) {
        EXPECT_EQ(mask, 0xFFFF);
        ++changes;
    }));
    // Choosing the product already raises one change, before any store exists.
    provider->SetProductId("vip");
    EXPECT_EQ(changes, 1);
    auto* listener = MakeObjectWith<PurchaseListener>("Listener");
    std::vector<std::string> heard;
    listener->onPurchased.AddListener(this, "heard", [&](Inventory::Product* p) { heard.push_back(p ? p->ID() : "none"); });
    InstallGrants();
    StartStore();
    // A lower bound, since the test does not fix how many refreshes a starting store causes.
    EXPECT_GE(changes, 2) << "the subscription state refreshed the product";
    // The provider buys the product it was given, and the listener hears of it without having been
    // set to an id.
    provider->Purchase();
    Step();
    EXPECT_EQ(heard, Strings{"vip"});
}

}  // namespace
