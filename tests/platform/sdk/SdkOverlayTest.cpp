/*
 * Runs the advert network and the native alert against a device clock that moves only when a test
 * moves it, and checks what the overlay draws. Advance delivers the notices that have come due,
 * while the overlay catches up with the network in a frame, so tests run a Frame before they read
 * the countdown. The fixture collects the notices under a lock, and the answer to an alert comes
 * back through the plugin's message handler.
 */
#include <gtest/gtest.h>

#include <mutex>

#include "platform/native/NativeClass.h"
#include "platform/native/NativePlugin.h"
#include "platform/runtime/DeviceClock.h"
#include "platform/runtime/TimeSpan.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/sdk/AlertAnswerPolicy.h"
#include "platform/sdk/SdkOverlay.h"
#include "platform/ui/Canvas.h"
#include "tests/support/UIFixture.h"

namespace {

using Engine::NativePlugin;
using Engine::Sdk::AdNetwork;
using Engine::Sdk::AdNotice;
using Engine::Sdk::AdNoticeData;
using Engine::Sdk::SdkOverlay;

class SdkOverlayTest : public TestSupport::UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        Engine::DeviceClock::SetMonotonicSeconds(1000.0);
        // Covers each notice as long as InterstitialShowFailed has the highest value; one added
        // after it would not be recorded.
        for (int n = 0; n <= static_cast<int>(AdNotice::InterstitialShowFailed); ++n) {
            AdNetwork::Subscribe(static_cast<AdNotice>(n), this, [this](const AdNoticeData& d) {
                std::lock_guard lock(mutex);
                notices.push_back(d.notice);
            });
        }
    }
    void TearDown() override {
        UIFixture::TearDown();
    }

    // The network on the frozen device clock, with a video loaded.
    void StartWith(double watchSeconds) {
        Engine::Sdk::AdNetworkSettings s;
        // Equal limits fix the latency at 1 second, so the 1.5 seconds below are enough for the
        // first video to load.
        s.minLatency = s.maxLatency = 1.0;
        s.watchSeconds = watchSeconds;
        AdNetwork::Start(s);
        overlay = SdkOverlay::Install();
        Advance(1.5);
        ASSERT_TRUE(AdNetwork::IsRewardedVideoAvailable());
    }

    // Every notice due by the new moment has been delivered when it returns.
    static void Advance(double seconds) { Engine::DeviceClock::AdvanceMonotonic(Engine::TimeSpan::FromSeconds(seconds)); }

    std::vector<AdNotice> Notices() {
        std::lock_guard lock(mutex);
        return notices;
    }

    // A null text stands for a button that is not there: with cancel the alert has buttons 0 and
    // 1, without it button 0 only.
    static void OpenAlert(bool withCancel) {
        Engine::NativeClass utils("com.tarnwick.vesk.utils.Utils");
        const char* cancel = withCancel ? "Cancel" : nullptr;
        const char* none = nullptr;
        utils.CallStatic("showAlertDialog", "No ads", "Try later", "OK", cancel, none);
    }

    SdkOverlay* overlay = nullptr;
    std::mutex mutex;
    std::vector<AdNotice> notices;
};

TEST_F(SdkOverlayTest, AShownAdvertCoversEveryCanvasWithItsCountdownAndClosingEarlyIsASkip) {
    MakeCanvas("Game", 500);
    StartWith(60.0);
    Frame();
    EXPECT_FALSE(overlay->advertPanel()->activeSelf()) << DumpUI();
    AdNetwork::ShowRewardedVideo("RV_DOUBLE_MONEY");
    Frame();
    ASSERT_TRUE(overlay->advertPanel()->activeSelf()) << DumpUI();
    EXPECT_EQ(overlay->countdown()->text(), "60");
    EXPECT_FALSE(overlay->closeButton()->sceneObject()->activeSelf());
    const auto order = Engine::UI::Canvas::DrawOrder();
    ASSERT_FALSE(order.empty());
    EXPECT_EQ(order.back(), overlay->canvas()) << "drawn last, above the game";

    // 60 - 20.5 leaves 39.5 seconds, shown as 40: a second that has begun counts in full.
    Advance(20.5);
    Frame();
    EXPECT_EQ(overlay->countdown()->text(), "40") << "the whole seconds left";
    // The key takes effect in the next frame. With 39.5 seconds left the advert closes without a
    // RewardedRewarded notice.
    Engine::UI::EventSystem::InjectBackKey();
    Frame();
    EXPECT_FALSE(overlay->advertPanel()->activeSelf());
    // Longer than the latency of 1 second, so the next video loads and adds the last change of
    // availability.
    Advance(1.5);
    EXPECT_EQ(Notices(), (std::vector<AdNotice>{AdNotice::RewardedAvailabilityChanged, AdNotice::RewardedAvailabilityChanged,
                                                AdNotice::RewardedOpened, AdNotice::RewardedClosed,
                                                AdNotice::RewardedAvailabilityChanged}));
}

TEST_F(SdkOverlayTest, OnceTheTimeIsOverTheCloseButtonEndsTheAdvertWithItsReward) {
    StartWith(5.0);
    AdNetwork::ShowRewardedVideo();
    Advance(4.9);
    Frame();
    EXPECT_FALSE(overlay->closeButton()->sceneObject()->activeInHierarchy()) << "not before the time is over";
    // 4.9 + 0.2 = 5.1 seconds, just past the watch time of 5.
    Advance(0.2);
    Frame();
    ASSERT_TRUE(overlay->closeButton()->sceneObject()->activeInHierarchy()) << DumpUI();
    EXPECT_EQ(overlay->countdown()->text(), "");
    Click(overlay->closeButton());
    // Moves no time but delivers the notices already due. The next video needs another second to
    // load, so the count stays at five.
    Advance(0.0);
    const auto got = Notices();
    ASSERT_EQ(got.size(), 5u);
    EXPECT_EQ(got[3], AdNotice::RewardedRewarded);
    EXPECT_EQ(got[4], AdNotice::RewardedClosed);
    EXPECT_FALSE(overlay->advertPanel()->activeSelf());
}

TEST_F(SdkOverlayTest, TheOpenAlertShowsItsTextsAndButtonsAndAButtonAnswersIt) {
    overlay = SdkOverlay::Install();
    std::vector<std::string> messages;
    NativePlugin::SetMessageHandler([&messages](const Engine::NativeMessage& m) { messages.push_back(m.text); });
    OpenAlert(true);
    Frame();
    ASSERT_TRUE(overlay->alertPanel()->activeSelf()) << DumpUI();
    EXPECT_EQ(overlay->alertTitle()->text(), "No ads");
    EXPECT_EQ(overlay->alertMessage()->text(), "Try later");
    EXPECT_TRUE(overlay->alertButton(0)->sceneObject()->activeSelf());
    EXPECT_TRUE(overlay->alertButton(1)->sceneObject()->activeSelf());
    EXPECT_FALSE(overlay->alertButton(2)->sceneObject()->activeSelf());
    // Button 1 is Cancel. The message carries the index of the button and is there right after the
    // click; the panel is checked a frame later.
    Click(overlay->alertButton(1));
    EXPECT_EQ(messages, std::vector<std::string>{"dialog:1"});
    Frame();
    EXPECT_FALSE(overlay->alertPanel()->activeSelf());
}

TEST_F(SdkOverlayTest, TheAnswerPolicyAnswersAnAlertOneFrameAfterItOpened) {
    std::vector<std::string> messages;
    NativePlugin::SetMessageHandler([&messages](const Engine::NativeMessage& m) { messages.push_back(m.text); });
    OpenAlert(false);
    RunFrames(3);
    EXPECT_TRUE(NativePlugin::OpenAlert().has_value()) << "the plugin's default keeps it open";
    // Closes the alert by hand and throws its message away, so that what follows comes from the
    // policy alone.
    NativePlugin::AnswerAlert(0);
    messages.clear();

    Engine::Sdk::AlertAnswerPolicy::Install(0);
    OpenAlert(false);
    Frame();
    EXPECT_TRUE(NativePlugin::OpenAlert().has_value()) << "seen open in this frame";
    Frame();
    EXPECT_FALSE(NativePlugin::OpenAlert().has_value());
    EXPECT_EQ(messages, std::vector<std::string>{"dialog:0"});
    // Taken out again, so that it answers no alert beyond this test.
    Engine::Sdk::AlertAnswerPolicy::Remove();
}

}  // namespace
