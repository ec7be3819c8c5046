/*
 * Takes the store through whole purchases and compares what its listener hears. A test names its
 * products, starts the platform and steps frames, because a request is answered in a later frame.
 * Listener turns each answer into a line of text, so that order and content are compared in one
 * go, and it holds the controller through which the fixture buys. Policies, modes and injected
 * failures are set ahead of the purchase or start they steer. The last test buys with the sheet
 * installed and answers through its buttons.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/runtime/DeviceClock.h"
#include "platform/runtime/GlobalState.h"
#include "platform/runtime/TimeSpan.h"
#include "platform/sdk/PurchasingPlatform.h"
#include "platform/storage/KeptFiles.h"
#include "platform/time/EngineReset.h"
#include "tests/support/EngineFixture.h"

namespace {

using namespace Engine::Sdk;
using Engine::LogLevel;

// Records every answer of the platform, and answers purchases as it is told.
class Listener : public IStoreListener {
public:
    void OnInitializeFailed(InitializationFailureReason reason) override { calls.push_back("failed " + ReasonName(reason)); }
    // The message is dropped, so a failure leaves the same line whichever overload the platform
    // calls.
    void OnInitializeFailed(InitializationFailureReason reason, const std::string&) override { OnInitializeFailed(reason); }
    PurchaseProcessingResult ProcessPurchase(const StoreProduct& product) override {
        calls.push_back("process " + product.definition.id);
        // A missing transaction id is recorded as an empty string, so that calls of this method
        // and entries stay one to one.
        transactions.push_back(product.transactionID.value_or(""));
        // Read at the moment of delivery, so a test has to set it before the step that delivers
        // the purchase. Pending keeps the transaction open for the next run.
        return answer;
    }
    void OnPurchaseFailed(const StoreProduct& product, PurchaseFailureReason reason) override {
        calls.push_back("purchase failed " + product.definition.id + " " + ReasonName(reason));
    }
    void OnInitialized(IStoreController& c) override {
        // Kept by address, not owned. It stays null when initialization fails, so Buy may follow
        // only a start that ended in "initialized".
        controller = &c;
        calls.push_back("initialized");
    }

    std::vector<std::string> calls;
    std::vector<std::string> transactions;
    PurchaseProcessingResult answer = PurchaseProcessingResult::Complete;
    IStoreController* controller = nullptr;
};

class PurchasingPlatformTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        MakeScene();
        PurchasingPlatform::SetListing("gems", {1.99, "Gems", "80 diamonds", 0, 0});
        // The last two numbers are the days of trial and of the period after it: 3 and 7 let one
        // purchase run for 10 days. No listing is set for pack, which therefore sells at the
        // fallback price.
        PurchasingPlatform::SetListing("vip", {4.99, "VIP", "VIP", 3, 7});
    }

    // A fresh process: the platform forgets everything but its receipts file.
    void Start(Listener& listener) {
        PurchasingPlatform::Initialize({{"gems", PurchaseProductType::Consumable, {{"GooglePlay", "tornel.gems"}}},
                                        {"pack", PurchaseProductType::NonConsumable, {}},
                                        {"vip", PurchaseProductType::Subscription, {}}},
                                       &listener);
        // Delivers the answer to Initialize, so that the listener holds its controller when Start
        // returns.
        Step();
    }
    void Restart(Listener& listener) {
        // The listings go with the rest of the global state, hence they are set again before the
        // start. A policy or mode needed after a restart has to be set again too.
        Engine::GlobalState::ClearAll();
        PurchasingPlatform::SetListing("gems", {1.99, "Gems", "80 diamonds", 0, 0});
        PurchasingPlatform::SetListing("vip", {4.99, "VIP", "VIP", 3, 7});
        Start(listener);
    }
    // Needs an initialized listener and an id that was passed to Initialize, as the controller and
    // the product found are dereferenced straight away.
    void Buy(Listener& listener, const std::string& id) {
        listener.controller->InitiatePurchase(*listener.controller->WithID(id));
    }
    nlohmann::json Receipts() {
        std::ifstream in(PurchasingPlatform::ReceiptsPath());
        return nlohmann::json::parse(in);
    }
};

TEST_F(PurchasingPlatformTest, AnswersComeInALaterFrameNeverInsideTheCall) {
    Listener listener;
    PurchasingPlatform::Initialize({{"gems", PurchaseProductType::Consumable, {{"GooglePlay", "tornel.gems"}}}}, &listener);
    EXPECT_TRUE(listener.calls.empty());
    Step();
    ASSERT_EQ(listener.calls, std::vector<std::string>{"initialized"});
    const StoreProduct* gems = listener.controller->WithID("gems");
    ASSERT_NE(gems, nullptr);
    EXPECT_EQ(gems->storeSpecificId, "tornel.gems");
    EXPECT_EQ(gems->metadata.localizedPriceString, "$1.99");
    EXPECT_EQ(gems->metadata.isoCurrencyCode, "USD");

    listener.controller->InitiatePurchase(*gems);
    EXPECT_EQ(listener.calls.size(), 1u);
    Step();
    EXPECT_EQ(listener.calls.back(), "process gems");
    ASSERT_EQ(listener.transactions.size(), 1u);
    EXPECT_FALSE(listener.transactions[0].empty());
}

TEST_F(PurchasingPlatformTest, AProductWithoutListingSellsAtNinetyNineCentsWithAWarning) {
    Listener listener;
    Start(listener);
    EXPECT_TRUE(Logs().Contains(LogLevel::Warning, "no listing for pack"));
    EXPECT_DOUBLE_EQ(listener.controller->WithID("pack")->metadata.localizedPrice, 0.99);
    EXPECT_EQ(listener.controller->WithID("pack")->storeSpecificId, "pack");
}

TEST_F(PurchasingPlatformTest, OnePurchaseAtATimeAndEachTransactionGetsItsOwnId) {
    Listener listener;
    Start(listener);
    Buy(listener, "gems");
    // No step lies between the two requests, so gems is still unanswered when vip is asked for.
    // The second is refused and the first goes through; both answers arrive in the one step below,
    // in the order of the requests.
    Buy(listener, "vip");
    Step();
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"initialized", "process gems",
                                                        "purchase failed vip ExistingPurchasePending"}));
    Buy(listener, "gems");
    Step();
    ASSERT_EQ(listener.transactions.size(), 2u);
    EXPECT_NE(listener.transactions[0], listener.transactions[1]);
}

TEST_F(PurchasingPlatformTest, AReceiptsWriteThatFailsIsReportedUntilOneSucceeds) {
    Listener listener;
    // The start alone must leave no receipts file, or create_directories would throw on finding a
    // file at that path.
    Start(listener);
    // A folder in its place: every write of the receipts fails.
    std::filesystem::create_directories(PurchasingPlatform::ReceiptsPath());
    Buy(listener, "gems");
    Step();
    EXPECT_EQ(Engine::KeptFiles::NotWrittenPaths(),
              std::vector<std::string>{PurchasingPlatform::ReceiptsPath()});
    std::filesystem::remove(PurchasingPlatform::ReceiptsPath());
    Buy(listener, "gems");
    Step();
    EXPECT_TRUE(Engine::KeptFiles::NotWrittenPaths().empty());
}

TEST_F(PurchasingPlatformTest, PoliciesCancelOrFailWithTheirReason) {
    Listener listener;
    EXPECT_TRUE(PurchasingPlatform::SetPolicy("gems", std::string("cancel")));
    EXPECT_TRUE(PurchasingPlatform::SetPolicy("vip", std::string("fail:PaymentDeclined")));
    // The text after "fail:" has to be the name of a known reason; otherwise the policy is refused
    // and the call returns false.
    EXPECT_FALSE(PurchasingPlatform::SetPolicy("pack", std::string("fail:Nonsense")));
    Start(listener);
    Buy(listener, "gems");
    Step();
    Buy(listener, "vip");
    Step();
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"initialized", "purchase failed gems UserCancelled",
                                                        "purchase failed vip PaymentDeclined"}));
}

TEST_F(PurchasingPlatformTest, PendingAnswersAreDeliveredAgainAfterARestartAndCompletedOnesNever) {
    Listener first;
    first.answer = PurchaseProcessingResult::Pending;
    Start(first);
    Buy(first, "gems");
    Step();
    ASSERT_EQ(first.transactions.size(), 1u);
    const std::string id = first.transactions[0];
    EXPECT_EQ(Receipts()["transactions"][0]["state"], "pending");

    Listener second;
    // The pending transaction comes back from the receipts file and follows "initialized" within
    // the same step, under its old id. This listener answers Complete, so the entry turns from
    // pending to completed and the third run hears nothing of it.
    Restart(second);
    EXPECT_EQ(second.calls, (std::vector<std::string>{"initialized", "process gems"}));
    EXPECT_EQ(second.transactions, std::vector<std::string>{id});
    EXPECT_EQ(Receipts()["transactions"][0]["state"], "completed");

    Listener third;
    Restart(third);
    EXPECT_EQ(third.calls, std::vector<std::string>{"initialized"});
}

TEST_F(PurchasingPlatformTest, BoughtNonConsumablesAreNoLongerForSale) {
    Listener listener;
    Start(listener);
    EXPECT_TRUE(listener.controller->WithID("pack")->availableToPurchase);
    Buy(listener, "pack");
    Step();
    EXPECT_FALSE(listener.controller->WithID("pack")->availableToPurchase);
    Buy(listener, "pack");
    Step();
    EXPECT_EQ(listener.calls.back(), "purchase failed pack ProductUnavailable");
}

TEST_F(PurchasingPlatformTest, SubscriptionRunsItsTrialThenItsPeriodOnTheDeviceClock) {
    Listener listener;
    Start(listener);
    const StoreProduct& vip = *listener.controller->WithID("vip");
    EXPECT_FALSE(listener.controller->GetSubscriptionInfo(vip).has_value());
    Buy(listener, "vip");
    Step();
    struct Case {
        double days;
        SubscriptionAnswer subscribed;
        SubscriptionAnswer trial;
    };
    // Days since the purchase. The trial covers the first 3, the period the next 7, so the
    // subscription ends at day 10: at 3.1 it is subscribed but no longer on trial, at 10.1 it is
    // neither. The cases keep 0.1 day away from both limits, far more than the frame between
    // purchase and start can take.
    const Case cases[] = {{0.0, SubscriptionAnswer::True, SubscriptionAnswer::True},
                          {2.9, SubscriptionAnswer::True, SubscriptionAnswer::True},
                          {3.1, SubscriptionAnswer::True, SubscriptionAnswer::False},
                          {9.9, SubscriptionAnswer::True, SubscriptionAnswer::False},
                          {10.1, SubscriptionAnswer::False, SubscriptionAnswer::False}};
    const Engine::DateTime start = Engine::DeviceClock::UtcNow();
    for (const Case& c : cases) {
        SetDeviceUtcNow(start.AddDays(c.days));
        const auto info = listener.controller->GetSubscriptionInfo(*listener.controller->WithID("vip"));
        ASSERT_TRUE(info.has_value()) << c.days;
        EXPECT_EQ(info->subscribed, c.subscribed) << c.days;
        EXPECT_EQ(info->freeTrial, c.trial) << c.days;
    }
    // The clock stands at day 10.1, where the subscription has run out, so True can only come from
    // the forced state.
    PurchasingPlatform::ForceSubscription("vip", std::string("subscribed"));
    EXPECT_EQ(listener.controller->GetSubscriptionInfo(vip)->subscribed, SubscriptionAnswer::True);
}

TEST_F(PurchasingPlatformTest, ConfirmModeWaitsForThePlayersAnswer) {
    Listener listener;
    PurchasingPlatform::SetMode(PurchasingPlatform::Mode::Confirm);
    Start(listener);
    Buy(listener, "gems");
    Step();
    ASSERT_TRUE(PurchasingPlatform::AwaitingConfirmation().has_value());
    EXPECT_EQ(PurchasingPlatform::AwaitingConfirmation()->priceString, "$1.99");
    RunFrames(5);
    EXPECT_EQ(listener.calls.size(), 1u);
    // The waiting request is cleared at once, but the listener hears of the refusal only in the
    // next step.
    PurchasingPlatform::Confirm(false);
    EXPECT_FALSE(PurchasingPlatform::AwaitingConfirmation().has_value());
    Step();
    EXPECT_EQ(listener.calls.back(), "purchase failed gems UserCancelled");
}

TEST_F(PurchasingPlatformTest, InjectedInitialisationFailureIsAnsweredByName) {
    Listener listener;
    PurchasingPlatform::FailInitialization(InitializationFailureReason::PurchasingUnavailable);
    Start(listener);
    EXPECT_EQ(listener.calls, std::vector<std::string>{"failed PurchasingUnavailable"});
    EXPECT_EQ(PurchasingPlatform::Controller(), nullptr);
}

TEST_F(PurchasingPlatformTest, SettingsFileSetsPoliciesFailuresAndForcedSubscriptions) {
    // The unnamed stream is closed at the end of this statement, so the file is complete before
    // LoadSettings reads it.
    std::ofstream(Documents().Path() / "sdk.json")
        << R"({"store": {"policies": {"gems": "cancel", "pack": "maybe"}, "subscriptions": {"vip": "trial"}}})";
    PurchasingPlatform::LoadSettings();
    // "maybe" is no policy and costs a warning, while the entries for gems and vip take effect all
    // the same.
    EXPECT_TRUE(Logs().Contains(LogLevel::Warning, "bad policy for pack"));
    Listener listener;
    Start(listener);
    Buy(listener, "gems");
    Step();
    EXPECT_EQ(listener.calls.back(), "purchase failed gems UserCancelled");
    const auto info = listener.controller->GetSubscriptionInfo(*listener.controller->WithID("vip"));
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->freeTrial, SubscriptionAnswer::True);
}

}  // namespace

#include "platform/sdk/PurchaseSheet.h"
#include "tests/support/UIFixture.h"

namespace {

// Unnamed namespaces of one source file are one and the same, so Listener and the using directives
// above can be used here too.
class PurchaseSheetTest : public TestSupport::UIFixture {};

TEST_F(PurchaseSheetTest, TheSheetAsksThePlayerAndItsButtonsAnswer) {
    Engine::Sdk::PurchasingPlatform::SetListing("gems", {4.99, "Gems", "", 0, 0});
    auto* sheet = Engine::Sdk::PurchaseSheet::Install();
    Listener listener;
    Engine::Sdk::PurchasingPlatform::Initialize({{"gems", PurchaseProductType::Consumable, {}}}, &listener);
    Step();
    EXPECT_FALSE(sheet->panel()->activeInHierarchy());
    // No mode is set in this test: with the sheet installed, the purchase waits for its buttons.
    listener.controller->InitiatePurchase(*listener.controller->WithID("gems"));
    RunFrames(2);
    ASSERT_TRUE(sheet->panel()->activeInHierarchy());
    EXPECT_EQ(sheet->question()->text(), "Buy Gems for $4.99?");
    Click(sheet->cancelButton());
    RunFrames(2);
    EXPECT_FALSE(sheet->panel()->activeInHierarchy());
    EXPECT_EQ(listener.calls.back(), "purchase failed gems UserCancelled");

    listener.controller->InitiatePurchase(*listener.controller->WithID("gems"));
    RunFrames(2);
    Click(sheet->buyButton());
    RunFrames(2);
    EXPECT_EQ(listener.calls.back(), "process gems");
}

}  // namespace
