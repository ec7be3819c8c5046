// A special offer that opens while the welcome-back (offline income) popup is on the layer waits
// until that reward is collected: the player never finds the reward under an offer.
#include <gtest/gtest.h>

#include "tests/ui/popups/GamePopupsFixture.h"
#include "ui/popups/OfflineCashPopup.h"
#include "ui/popups/RewardPopup.h"
#include "ui/popups/SpecialOfferPopup.h"

namespace {

using Vesk::SecuredDouble;

// Works with the real popup controller and looks at two things: which popup is current, and which
// popups lie anywhere on the layer.
class WelcomeBackOrderTest : public GamePopupsTests::GamePopupsFixture {
protected:
    // Shows the reward and steps one frame. The result is null when some other popup is on top, so
    // tests that use the pointer assert it first.
    OfflineCashPopup* ShowOffline(double amount) {
        popups->ShowOffline(SecuredDouble(amount));
        Step();
        return dynamic_cast<OfflineCashPopup*>(popups->Current());
    }
    // Counts special offers, or offline popups when `offers` is false. It walks the whole layer,
    // so it also finds a popup hidden under another one, which Current() would miss.
    int OnLayer(bool offers) {
        int count = 0;
        for (Popup* popup : popups->Container()->Popups()) {
            if (offers ? dynamic_cast<SpecialOfferPopup*>(popup) != nullptr
                       : dynamic_cast<OfflineCashPopup*>(popup) != nullptr) {
                ++count;
            }
        }
        return count;
    }
};

TEST_F(WelcomeBackOrderTest, AnOfferWaitsUntilTheOfflineRewardIsCollected) {
    OfflineCashPopup* offline = ShowOffline(500.0);
    ASSERT_NE(offline, nullptr);
    popups->ShowSpecialOffer();
    Step();
    EXPECT_EQ(popups->Current(), offline) << "the reward stays on top";
    EXPECT_EQ(OnLayer(true), 0);
    EXPECT_TRUE(popups->IsOfferWaiting());

    // Read just before closing, so the difference is the collected reward alone.
    const double before = Gold();
    offline->Close();
    Step();
    EXPECT_DOUBLE_EQ(Gold() - before, 500.0);
    EXPECT_NE(dynamic_cast<SpecialOfferPopup*>(popups->Current()), nullptr) << "the offer follows the reward";
    EXPECT_EQ(OnLayer(true), 1);
    EXPECT_FALSE(popups->IsOfferWaiting());
}

TEST_F(WelcomeBackOrderTest, AReplacedOfflinePopupLeavesNoGapForTheOffer) {
    ShowOffline(100.0);
    popups->ShowSpecialOffer();
    // The second reward replaces the first while the offer is waiting. The frame stepped inside
    // ShowOffline is where the first popup's closing could have let the offer in.
    OfflineCashPopup* second = ShowOffline(300.0);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(popups->Current(), second);
    EXPECT_EQ(OnLayer(true), 0) << "the first offline popup's closing does not let the offer in";
    EXPECT_EQ(OnLayer(false), 1);

    second->Close();
    Step();
    EXPECT_NE(dynamic_cast<SpecialOfferPopup*>(popups->Current()), nullptr);
    EXPECT_EQ(OnLayer(true), 1) << "one offer, shown once";
}

TEST_F(WelcomeBackOrderTest, ARewardCoveringTheOfflinePopupDoesNotReleaseTheOffer) {
    OfflineCashPopup* offline = ShowOffline(200.0);
    // Puts another popup over the offline one, so the offline popup is on the layer but not
    // current.
    RewardPopup::Show(RewardType::Diamond, SecuredDouble(5.0), SecuredDouble(0.0), {}, false);
    Step();
    Step();
    // The offer is requested while the reward is on top, so waiting has to depend on the whole
    // layer and not just on the current popup.
    popups->ShowSpecialOffer();
    popups->DismissCurrent();  // the reward on top closes; the offline popup comes back
    Step();
    EXPECT_EQ(popups->Current(), offline);
    EXPECT_EQ(OnLayer(true), 0);

    // Only the closing of the offline popup itself lets the offer through.
    offline->Close();
    Step();
    EXPECT_NE(dynamic_cast<SpecialOfferPopup*>(popups->Current()), nullptr);
}

// The counterpart to the tests above: with no reward on the layer the offer must not be held back.
TEST_F(WelcomeBackOrderTest, WithoutAnOfflinePopupTheOfferOpensAtOnce) {
    popups->ShowSpecialOffer();
    Step();
    EXPECT_NE(dynamic_cast<SpecialOfferPopup*>(popups->Current()), nullptr);
    EXPECT_FALSE(popups->IsOfferWaiting());
}

}  // namespace
