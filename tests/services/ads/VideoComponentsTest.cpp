/*
 * Checks the scene components that sit on top of Mediation: a button that shows a video and
 * completes on its reward, a listener that publishes availability changes, and a switcher that
 * follows them. The fixture builds the executors, the scripted ad network and a canvas itself, as
 * it derives from the UI fixture. Notices are queued for the main thread, so Push runs frames
 * until their effects can be checked.
 */
#include "economy/world/GlobalConfig.h"
#include "foundation/events/EventDispatcher.h"
#include "platform/ui/Image.h"
#include "services/ads/VideoButton.h"
#include "services/ads/VideoHandler.h"
#include "services/ads/VideoListener.h"
#include "tests/services/ads/AdsFixture.h"
#include "tests/support/UIFixture.h"

namespace AdsTest {
namespace {

using Engine::LogLevel;

class VideoComponentsTest : public TestSupport::UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        // Called before and after each test, so advert state can't pass from one test to another
        // in either direction.
        CleanAdvertState();
        auto* services = MakeObject("Services");
        services->AddComponent<Executor>();
        // Has to exist before any notice is pushed: without an instance the adapter drops its
        // events and logs an error.
        services->AddComponent<MainThreadExecutor>();
        while (MainThreadExecutor::Pending() > 0) Step();
        AdNetwork::StartScripted();
        Mediation::Initialize();
        canvas = MakeCanvas("Canvas");
    }
    void TearDown() override {
        CleanAdvertState();
        UIFixture::TearDown();
    }
    void Push(const AdNoticeData& d) {
        AdNetwork::Push(d);
        // The limit of 20 frames turns a queue that never empties into a failed check instead of a
        // hang.
        for (int i = 0; i < 20 && MainThreadExecutor::Pending() > 0; ++i) Frame();
    }

    // Lives on an object of its own, so its count can still be read after the button has been
    // destroyed.
    struct Completed : Engine::Behaviour {
        int count = 0;
        void Done() { ++count; }
    };

    VideoHandler* MakeVideoButton(Completed** done) {
        auto* image = MakeElement<Engine::UI::Image>("Video", canvas, {200, 100});
        auto* button = image->sceneObject()->AddComponent<VideoHandler>();
        button->adType = RT::Gold;
        *done = MakeObjectWith<Completed>("Done");
        Completed* target = *done;
        button->onComplete.AddListener(Engine::Delegate<void()>(target, "Done", [target] { target->Done(); }));
        return button;
    }

    Engine::UI::Canvas* canvas = nullptr;
};

TEST_F(VideoComponentsTest, TheVideoButtonShowsAVideoAndCompletesOnceTheRewardArrives) {
    Completed* done = nullptr;
    VideoHandler* button = MakeVideoButton(&done);
    Push(Availability(true));
    Click(button);
    EXPECT_TRUE(Logs().Contains(LogLevel::Info, "Analytics.LogEvent: (rewarded_attempt, , null)"));
    EXPECT_TRUE(Mediation::IsAdShowing());
    Push(RewardNotice());
    // The reward alone doesn't complete the button; Mediation holds it until the video is closed.
    EXPECT_EQ(done->count, 0);
    Push(Notice(AdNotice::RewardedClosed));
    EXPECT_EQ(done->count, 1);
}

// Mediation still delivers the reward, as the log shows, but the destroyed button must not raise
// onComplete from it.
TEST_F(VideoComponentsTest, AButtonDestroyedWhileItsVideoShowsIsNotTouchedByTheReward) {
    Completed* done = nullptr;
    VideoHandler* button = MakeVideoButton(&done);
    Push(Availability(true));
    Click(button);
    Engine::Object::DestroyImmediate(button->sceneObject());
    Push(RewardNotice());
    Push(Notice(AdNotice::RewardedClosed));
    EXPECT_EQ(done->count, 0);
    EXPECT_TRUE(Logs().Contains(LogLevel::Info, "Delivering reward..."));
}

TEST_F(VideoComponentsTest, WithoutAVideoTheButtonOpensTheConfiguredNoAdsAlert) {
    Completed* done = nullptr;
    VideoHandler* button = MakeVideoButton(&done);
    Click(button);
    const auto alert = Engine::NativePlugin::OpenAlert();
    ASSERT_TRUE(alert.has_value());
    EXPECT_EQ(alert->title, GlobalConfig::Instance()->noAdsTitle);
    EXPECT_EQ(alert->message, GlobalConfig::Instance()->noAdsMessage);
    EXPECT_EQ(alert->okButton, "OK");
    EXPECT_FALSE(Mediation::IsAdShowing());
}

TEST_F(VideoComponentsTest, TheListenerRaisesOnlyOnChangeAndTheSwitcherFollowsAvailability) {
    Engine::SceneObject* object = MakeObject("Listener");
    // Kept inactive while the handlers are added, because the first value is published on
    // activation and would otherwise go unheard.
    object->SetActive(false);
    auto* listener = object->AddComponent<VideoListener>();
    std::vector<bool> heard;
    int changes = 0;
    listener->listener.AddListener(Engine::Delegate<void(bool)>(listener, "heard", [&heard](bool v) { heard.push_back(v); }));
    listener->AddOnDataChangedEvent(DataChangedHandler(listener, "changed", [&changes](IDataProvider*, std::int32_t mask, const Engine::Any&) {
        EXPECT_EQ(mask, 0xFFFF);
        ++changes;
    }));
    object->SetActive(true);
    EXPECT_EQ(heard, std::vector<bool>{false}) << "the first value is always published";
    Vesk::EventDispatcher::Instance().Dispatch(Vesk::EventType::RewardedAvailabilityChanged, Engine::Any{});
    EXPECT_EQ(heard, std::vector<bool>{false}) << "unchanged: nothing";
    Push(Availability(true));
    EXPECT_EQ(heard, (std::vector<bool>{false, true}));
    Vesk::EventDispatcher::Instance().Dispatch(Vesk::EventType::RewardedAvailabilityChanged, Engine::Any{});
    EXPECT_EQ(heard.size(), 2u);
    // One change for the initial false and one for true; the two dispatches without a new value
    // add none.
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(listener->GetData().Get<bool>(), true);

    auto* switcher = MakeObjectWith<VideoButton>("Switch");
    EXPECT_TRUE(switcher->State());
    // Only the listener is switched off. The switcher stays active and must still follow the loss
    // of the video.
    object->SetActive(false);
    Push(Availability(false));
    EXPECT_EQ(heard.size(), 2u) << "disabled listeners hear nothing";
    EXPECT_FALSE(switcher->State());
}

}  // namespace
}  // namespace AdsTest
