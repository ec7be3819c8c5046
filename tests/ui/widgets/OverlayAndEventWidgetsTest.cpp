// The focus overlay, the advert button group, the particle events, the frame-rate counters, the
// advanced-text setter, the URL runner and the location channels, on the frame stepper.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/render/ParticleSystem.h"
#include "platform/runtime/Log.h"
#include "platform/time/Application.h"
#include "platform/time/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tests/support/UIFixture.h"
#include "ui/main/UILocationBroadcaster.h"
#include "ui/widgets/FPS.h"
#include "ui/widgets/ParticlesWrapper.h"
#include "ui/widgets/SmallWidgets.h"
#include "ui/widgets/TextSetter.h"
#include "ui/widgets/UIForcer.h"
#include "ui/widgets/WatchAdsGroup.h"

namespace {

using Engine::LogLevel;
using Event = WatchAdsGroup::Event;

// Stands in for the popup that holds a group. It records the events in the order they arrive, so
// tests can compare whole sequences.
class Receiver : public Engine::Behaviour, public WatchAdsGroup::IReceiver {
public:
    std::vector<Event> heard;
    void OnWatchAdsGroupEvent(WatchAdsGroup*, Event event) override { heard.push_back(event); }
};

class OverlayAndEventWidgetsTest : public TestSupport::UIFixture {
protected:

    // Left, right, bottom and top of a rectangle in world units.
    static std::array<float, 4> Edges(const Engine::UI::RectTransform& rect) {
        const auto corners = rect.GetWorldCorners();
        // Corner 0 is the bottom left and corner 2 the top right, so these two are enough for a
        // rectangle that isn't rotated. Tests read the result by index: 0 left, 1 right, 2 bottom,
        // 3 top.
        return {corners[0].x, corners[2].x, corners[0].y, corners[2].y};
    }

    struct Group {
        WatchAdsGroup* group;
        Receiver* receiver;
        Engine::UI::Image* progress;
        Engine::UI::Text* counter;
        // Filled only when a test adds its own listener to passEvent; MakeGroup leaves it empty.
        std::vector<Event> passed;
    };

    // A group under a receiver, built inactive with a timer of `seconds` and its parts.
    Group MakeGroup(float seconds, bool withTimer) {
        Group made{};
        Engine::SceneObject* host = MakeObject("Popup");
        made.receiver = host->AddComponent<Receiver>();
        Engine::SceneObject* object = MakeObject("Watch Ads", host);
        // Inactive until the test turns it on, because enabling starts the timer and may send
        // TimerOver at once. The timer settings, the buttons and any listener have to be in place
        // by then.
        object->SetActive(false);
        made.group = object->AddComponent<WatchAdsGroup>();
        made.group->watchTimer = seconds;
        made.group->hasWatchTimer = withTimer;
        made.group->watchAdsBtn = MakeObject("Watch", object);
        made.group->noThanksBtn = MakeObject("No Thanks", object);
        Engine::SceneObject* timer = MakeObject("Timer", object);
        made.group->watchTimerGroup = timer;
        made.progress = MakeObject("Progress", timer)->AddComponent<Engine::UI::Image>();
        made.group->watchTimerProgressImg = made.progress;
        Engine::SceneObject* counterObject = MakeObject("Counter", timer);
        made.counter = counterObject->AddComponent<Engine::UI::Text>();
        auto* setter = counterObject->AddComponent<TextSetter>();
        // One decimal and an "s", so a remaining time of 0.6 reads "0.6s".
        setter->replaceTemplate = "{0:0.0}s";
        made.group->watchTimerProgressCounter = setter;
        return made;
    }
};

TEST_F(OverlayAndEventWidgetsTest, TheFocusOverlayCoversEverythingButItsTargetAndFollowsIt) {
    auto* canvas = MakeCanvas("Main");
    auto* overlayRect = MakeRect("Overlay", canvas, {1000, 1600});
    auto* forcer = overlayRect->sceneObject()->AddComponent<UIForcer>();
    // Builds the root and its four blockers, one for each side of the target. Calling it again
    // must reuse them, as the child count below shows.
    forcer->Reset();
    ASSERT_TRUE(forcer->blockerRoot && forcer->blockerTop && forcer->blockerLeft && forcer->blockerRight && forcer->blockerBottom);
    EXPECT_EQ(forcer->blockerRoot->sceneObject()->name(), "blockerRoot");
    // The top blocker's pivot is the middle of its bottom edge, so placing the pivot at the
    // target's top makes the blocker extend upward from there.
    EXPECT_EQ(forcer->blockerTop->pivot(), Engine::Vector2(0.5f, 0.0f));
    forcer->Reset();
    EXPECT_EQ(forcer->blockerRoot->childCount(), 4) << "a second set-up finds the parts it made";
    forcer->Hide();
    EXPECT_FALSE(forcer->IsActive());

    auto* target = MakeRect("Target", canvas, {200, 100}, {150, -300});
    forcer->Show(target);
    EXPECT_TRUE(forcer->IsActive());
    // These are copies from before the target moves. The check without autoUpdate further down
    // relies on that when it compares with the old top.
    const auto [left, right, bottom, top] = Edges(*target);
    EXPECT_NEAR(Edges(*forcer->blockerTop)[2], top, 0.01f) << "the top blocker starts at the target's top";
    EXPECT_NEAR(Edges(*forcer->blockerBottom)[3], bottom, 0.01f);
    EXPECT_NEAR(Edges(*forcer->blockerLeft)[1], left, 0.01f);
    EXPECT_NEAR(Edges(*forcer->blockerRight)[0], right, 0.01f);
    // The blocker is as tall as the 1,600-unit overlay, so it reaches past the upper border
    // wherever the target lies.
    EXPECT_NEAR(Edges(*forcer->blockerTop)[3] - Edges(*forcer->blockerTop)[2], 1600.0f, 0.01f) << "stretched over the root";

    target->SetAnchoredPosition({-100.0f, 200.0f});
    Step();
    EXPECT_NEAR(Edges(*forcer->blockerTop)[2], top, 0.01f) << "without autoUpdate the area stays";
    // With this set, each frame places the blockers around the target again, so a moving target
    // stays uncovered.
    forcer->autoUpdate = true;
    Step();
    EXPECT_NEAR(Edges(*forcer->blockerTop)[2], Edges(*target)[3], 0.01f);
    EXPECT_NEAR(Edges(*forcer->blockerLeft)[1], Edges(*target)[0], 0.01f);
    forcer->Hide();
    EXPECT_FALSE(forcer->IsActive());
    // Hiding also lets go of the target, so a later frame with autoUpdate has nothing left to
    // follow.
    EXPECT_FALSE(forcer->currentTarget);
}

TEST_F(OverlayAndEventWidgetsTest, AGroupWithoutTimeEndsAtOnceAndItsRefusalShowsAfterTheDelay) {
    Group zero = MakeGroup(0.0f, true);
    zero.group->sceneObject()->SetActive(true);
    // No frame has been stepped yet, so the event must come from the activation itself. A receiver
    // has to be ready for it during SetActive.
    EXPECT_EQ(zero.receiver->heard, std::vector<Event>{Event::TimerOver}) << "at once, on enable";

    Group late = MakeGroup(5.0f, false);
    // Added before the group is turned on, so nothing it sends is missed. The listener writes into
    // the local `late`, which must outlive the presses.
    late.group->passEvent.AddListener(late.group, "pass", [&late](Event e) { late.passed.push_back(e); });
    late.group->sceneObject()->SetActive(true);
    EXPECT_FALSE(late.group->watchTimerGroup->activeSelf());
    EXPECT_FALSE(late.group->noThanksBtn->activeSelf());
    // 1.9 seconds and then 0.2 more put the end of the delay between the two checks. Until then
    // the player sees only the watch button.
    RunSeconds(1.9);
    EXPECT_FALSE(late.group->noThanksBtn->activeSelf());
    RunSeconds(0.2);
    EXPECT_TRUE(late.group->noThanksBtn->activeSelf()) << "after noThanksDelay";
    late.group->OnWatchAdsPressed();
    late.group->OnNoThanksPressed();
    EXPECT_EQ(late.receiver->heard, (std::vector<Event>{Event::PressAds, Event::PressNoThanks}));
    EXPECT_EQ(late.passed, late.receiver->heard) << "the scene event hears the same";
    EXPECT_TRUE(zero.receiver->heard.size() == 1) << "each group's receiver is its own parent";
}

TEST_F(OverlayAndEventWidgetsTest, TheCountdownFillsDownPausesAndSendsTimerOverOnce) {
    Group g = MakeGroup(1.0f, true);
    g.group->sceneObject()->SetActive(true);
    EXPECT_TRUE(g.group->watchTimerGroup->activeSelf());
    EXPECT_FLOAT_EQ(g.progress->fillAmount(), 1.0f);
    EXPECT_EQ(g.counter->text(), "1.0s");
    // The fifth frame shows the 0.4 seconds reached before it and then adds its own 0.1, so the
    // bar stands at 0.6 while 0.5 seconds have been counted.
    RunFrames(5, 0.1);
    EXPECT_NEAR(g.progress->fillAmount(), 0.6f, 1e-4f);
    EXPECT_EQ(g.counter->text(), "0.6s");
    g.group->PauseTimer();
    // These frames neither count nor change the bar. The 0.5 seconds already counted are kept for
    // the resume.
    RunFrames(5, 0.1);
    EXPECT_NEAR(g.progress->fillAmount(), 0.6f, 1e-4f) << "paused";
    g.group->ResumeTimer();
    // At half speed a frame of 0.1 seconds counts as 0.05, so the countdown follows game time and
    // slows down with it.
    Engine::Time::SetTimeScale(0.5f);
    RunFrames(4, 0.1);
    // Each frame shows the time reached before it adds its own: 0.5 + 3 x 0.05.
    EXPECT_NEAR(g.progress->fillAmount(), 0.35f, 1e-4f) << "game time";
    Engine::Time::SetTimeScale(1.0f);
    // 0.7 seconds have been counted by now, so one more second carries the timer past its end. The
    // bar and the text stop at zero instead of going below it.
    RunSeconds(1.0);
    EXPECT_EQ(g.receiver->heard, std::vector<Event>{Event::TimerOver});
    EXPECT_FLOAT_EQ(g.progress->fillAmount(), 0.0f);
    EXPECT_EQ(g.counter->text(), "0.0s");
    // Longer than the refusal button's delay, so the button would show by now if its routine were
    // still running.
    RunSeconds(2.5);
    EXPECT_FALSE(g.group->noThanksBtn->activeSelf()) << "the routines stopped with the timer";
    EXPECT_EQ(g.receiver->heard.size(), 1u);
}

TEST_F(OverlayAndEventWidgetsTest, TheGroupAnimatesInAndOutAndDropsPressesMeanwhile) {
    Group g = MakeGroup(5.0f, false);
    g.group->sceneObject()->SetActive(true);
    int shown = 0, hidden = 0;
    // The group is marked as animating at once, in the same call, so a press in the very same
    // frame is already dropped.
    g.group->AnimateHide([&hidden] { ++hidden; });
    EXPECT_TRUE(g.group->animating);
    g.group->OnWatchAdsPressed();
    EXPECT_TRUE(g.receiver->heard.empty()) << "not interactable while animating";
    // Long enough for the animation to finish. The callback runs once, the object is turned off,
    // and the button's scale is put back so that the next show doesn't start from a shrunken
    // button.
    RunSeconds(0.5);
    EXPECT_EQ(hidden, 1);
    EXPECT_FALSE(g.group->sceneObject()->activeSelf());
    EXPECT_EQ(g.group->watchAdsBtn->transform()->localScale(), Engine::Vector3::one()) << "back at rest for the next show";

    // The group is inactive here, so AnimateShow has to turn it on itself before it can animate.
    g.group->AnimateShow([&shown] { ++shown; });
    EXPECT_TRUE(g.group->sceneObject()->activeSelf());
    // Checked part of the way in: the scale has to stay below 1.2, and presses are still refused.
    Step(0.2);
    EXPECT_LT(g.group->watchAdsBtn->transform()->localScale().x, 1.2f);
    EXPECT_FALSE(g.group->interactable);
    RunSeconds(0.4);
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(g.group->interactable);
    EXPECT_NEAR(g.group->watchAdsBtn->transform()->localScale().x, 1.0f, 1e-4f);
    g.group->OnWatchAdsPressed();
    // Only the press made after the animation arrives. The one dropped during the hide was not
    // kept for later.
    EXPECT_EQ(g.receiver->heard, std::vector<Event>{Event::PressAds});
}

TEST_F(OverlayAndEventWidgetsTest, TheParticleWrapperReportsBirthsTheStopAndTheEnd) {
    Engine::SceneObject* object = MakeObject("Sparks");
    // Inactive while it is set up, so the wrapper is enabled only once its particle system,
    // autoEvents and both listeners are in place.
    object->SetActive(false);
    auto* ps = object->AddComponent<Engine::Render::ParticleSystem>();
    ps->loop = false;
    // Emission lasts 0.5 seconds and a particle lives for one, so the last particle is gone about
    // 1.5 seconds after Play.
    ps->duration = 0.5f;
    ps->startLifetime = 1.0f;
    ps->rateOverTime = 30.0f;
    ps->playOnAwake = false;
    auto* wrapper = object->AddComponent<ParticlesWrapper>();
    wrapper->ps = ps;
    wrapper->autoEvents = true;
    std::vector<std::string> seen;
    wrapper->onStop.AddListener(wrapper, "stop", [&seen](Engine::Render::ParticleSystem* s) { seen.push_back(s ? "stop" : "stop of none"); });
    wrapper->onComplete.AddListener(wrapper, "done", [&seen](Engine::Render::ParticleSystem*) { seen.push_back("complete"); });
    object->SetActive(true);
    int births = 0;
    wrapper->OnEmit([&births](Engine::Render::ParticleSystem*, const Engine::Render::ParticleSystem::Particle&) { ++births; });
    // A system that was never played counts as finished, and the first frame reports both events,
    // completion before the stop.
    Step(0.1);
    EXPECT_EQ(seen, (std::vector<std::string>{"complete", "stop"})) << "never played: stopped and not alive";

    seen.clear();
    // Turning the object off and on starts the watch over, since both events were already sent for
    // the idle system.
    object->SetActive(false);
    object->SetActive(true);
    int aged = 0;
    wrapper->OnEmit([&births, &aged](Engine::Render::ParticleSystem*, const Engine::Render::ParticleSystem::Particle& p) {
        ++births;
        // A newborn particle still has its full lifetime, so anything less means an older one was
        // reported.
        if (p.remainingLifetime < p.startLifetime) ++aged;
    });
    wrapper->Play();
    RunFrames(10, 0.1);
    // The wait for the first emission ends a frame late; then one report per frame that bore
    // particles, until emission stops after 0.5 s.
    EXPECT_GE(births, 3);
    EXPECT_LE(births, 5);
    EXPECT_EQ(aged, 0) << "only newborns are reported";
    // One second after Play the emission is over, but particles born near its end are still alive.
    // Neither event may come before they are gone.
    EXPECT_TRUE(seen.empty()) << "its particles still fly";
    // Two seconds after Play, past the end of the last particle.
    RunFrames(10, 0.1);
    EXPECT_EQ(seen, (std::vector<std::string>{"complete", "stop"})) << "the end of emission and the last particle";
}

TEST_F(OverlayAndEventWidgetsTest, BothFrameCountersShowTheRateOfTheFrames) {
    Engine::SceneObject* object = MakeObject("FPS");
    object->SetActive(false);
    auto* text = object->AddComponent<Engine::UI::Text>();
    auto* fps = object->AddComponent<FPS>();
    // Averages over the last three frame intervals, so a change of frame rate shows in full after
    // three frames.
    fps->runningAverage = 3;
    object->SetActive(true);
    RunFrames(30, 0.02);
    EXPECT_EQ(text->text(), "50.0");
    // Sixty frames push every old interval of 0.02 out of the queue: 1 / 0.04 = 25. Had one
    // stayed, the rate would read higher.
    RunFrames(60, 0.04);
    EXPECT_EQ(text->text(), "25.0") << "the last three intervals at 25 frames a second";
    EXPECT_LE(fps->Queue().size(), 3u);
    // Turning the counter off and on empties the queue, so intervals from before the pause don't
    // mix with new ones.
    object->SetActive(false);
    object->SetActive(true);
    EXPECT_TRUE(fps->Queue().empty()) << "enabled again, it starts over";

    Engine::SceneObject* other = MakeObject("Smooth FPS");
    auto* smoothText = other->AddComponent<Engine::UI::Text>();
    auto* smooth = other->AddComponent<Tolvane::FPS>();
    // The smoothed value starts at 0 and moves a tenth of the way to each frame's time: 0.1 x 0.02
    // = 0.002, which reads as 1 / 0.002 = 500. The first readings are therefore far too high.
    Step(0.02);
    EXPECT_FLOAT_EQ(smooth->SmoothedDeltaTime(), 0.002f) << "a tenth of the way";
    EXPECT_EQ(smoothText->text(), "500");
    // Each frame leaves nine tenths of the remaining gap, so after 200 frames it is negligible and
    // the rate settles at 1 / 0.02 = 50.
    RunFrames(200, 0.02);
    EXPECT_EQ(smoothText->text(), "50");
}

TEST_F(OverlayAndEventWidgetsTest, TheAdvancedTextSetterWritesItsOwnText) {
    Engine::SceneObject* object = MakeObject("Title");
    auto* text = object->AddComponent<Engine::UI::AdvancedText>();
    auto* setter = object->AddComponent<TextSetter_AdvancedText>();
    setter->replaceTemplate = "<b>{0}</b> x{1}";
    // The arguments fill the placeholders by index, text and numbers alike, and the markup around
    // them is passed on unchanged.
    setter->Set(std::string("Gold"), 3);
    EXPECT_EQ(text->text(), "<b>Gold</b> x3");
    // This object has no text component beside the setter. Set must then do nothing, and the
    // target stays null.
    auto* lonely = MakeObjectWith<TextSetter_AdvancedText>("No Text");
    lonely->Set(1);
    EXPECT_EQ(lonely->Target(), nullptr) << "nothing to write without a target";
}

TEST_F(OverlayAndEventWidgetsTest, TheUrlRunnerOpensOnlyWebAddresses) {
    auto* runner = MakeObjectWith<UrlRunner>("Link");
    struct Case {
        const char* url;
        bool opened;
    };
    // Only http and https with a host are opened. The refused cases are two other schemes, an
    // address with a space, one with no host and an empty one.
    for (const Case& c : {Case{"https://example.org/game", true}, Case{"http://example.org", true},
                          Case{"file:///etc/passwd", false}, Case{"javascript:alert(1)", false},
                          Case{"https://example.org/a b", false}, Case{"https://", false}, Case{"", false}}) {
        SCOPED_TRACE(c.url);
        // The list of opened addresses grows over the whole loop, so each case compares with the
        // length just before it.
        const std::size_t before = Engine::Application::openedURLs().size();
        runner->url = c.url;
        runner->RunUrl();
        EXPECT_EQ(Engine::Application::openedURLs().size(), before + (c.opened ? 1 : 0));
        if (c.opened) {
            EXPECT_EQ(Engine::Application::openedURLs().back(), c.url);
        }
    }
    // A refused address leaves a warning that names it, so a wrong link in the content can be
    // found in the log.
    EXPECT_TRUE(Logs().Contains(LogLevel::Warning, "Application.OpenURL: refused file:///etc/passwd"));
}

TEST_F(OverlayAndEventWidgetsTest, AReceiverFollowsTheBroadcasterOfItsChannel) {
    Engine::SceneObject* source = MakeObject("Source");
    source->transform()->SetPosition({3.0f, 4.0f, 5.0f});
    auto* broadcaster = source->AddComponent<UILocationBroadcaster>();
    broadcaster->channel = "shop";
    Engine::SceneObject* other = MakeObject("Other");
    // A second broadcaster on another channel. If channels were mixed up, the follower would be
    // pulled to -7.
    other->transform()->SetPosition({-7.0f, -7.0f, -7.0f});
    other->AddComponent<UILocationBroadcaster>()->channel = "spin";

    Engine::SceneObject* follower = MakeObject("Follower");
    follower->SetActive(false);
    follower->transform()->SetPosition({0.0f, 0.0f, 9.0f});
    auto* receiver = follower->AddComponent<UILocationReceiver>();
    receiver->channel = "shop";
    receiver->changeY = false;
    // The broadcasters run a frame before the receiver is enabled, so the receiver can't count on
    // having heard them and has to ask for its position.
    Step();
    follower->SetActive(true);
    EXPECT_TRUE(UILocationBroadcaster::RequestedChannels().contains("shop")) << "asked for on enable";
    // The request waits for the next frame, in which the broadcaster of that channel answers it
    // and the request is cleared.
    Step();
    // The y stays 0 because changeY is off, and the follower keeps its own z of 9 although the
    // source is at 5.
    EXPECT_EQ(follower->transform()->position(), Engine::Vector3(3.0f, 0.0f, 9.0f)) << "x only, from its own channel";
    EXPECT_FALSE(UILocationBroadcaster::RequestedChannels().contains("shop"));

    receiver->changeY = true;
    source->transform()->SetPosition({1.0f, 2.0f, 5.0f});
    // No new request is made here; the source's own move is enough to send the position, now with
    // y as well.
    Step();
    EXPECT_EQ(follower->transform()->position(), Engine::Vector3(1.0f, 2.0f, 9.0f)) << "a move is broadcast";
    follower->SetActive(false);
    // The source moves again, and the follower has to stay at its last position, so a receiver
    // must stop listening when it is disabled.
    source->transform()->SetPosition({8.0f, 8.0f, 5.0f});
    Step();
    EXPECT_EQ(follower->transform()->position(), Engine::Vector3(1.0f, 2.0f, 9.0f)) << "a disabled receiver does not hear";
}

}  // namespace
