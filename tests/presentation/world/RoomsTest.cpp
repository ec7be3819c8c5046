/*
 * Tests the rooms, the visual world that holds them, the offline offer, the world listener and the
 * scene lights. A speed node drives a room's animation speed and flying cash frequency once
 * OnWorldChanged has bound it, and the visual world takes the same call as the start of its
 * offline check. That check is deferred by a frame, so the offline tests set the last active time,
 * report the world or resume the application, call Step and then read the popup and the log. The
 * room tests call PreInit before they bind or activate, and attach listeners late where only later
 * changes should count.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "economy/parameters/Parameter.h"
#include "economy/time/TimeUtils.h"
#include "platform/core/Object.h"
#include "platform/runtime/DeviceClock.h"
#include "presentation/rooms/AspectRoom.h"
#include "presentation/rooms/LivingRoom.h"
#include "platform/render/Light.h"
#include "platform/time/Application.h"
#include "presentation/camera/RoomCameraTemplate.h"
#include "presentation/rooms/GameLight.h"
#include "presentation/world/WorldSetListener.h"
#include "tests/presentation/PresentationFixture.h"

namespace {

using namespace PresentationTests;
using Engine::LogLevel;

class RoomsTest : public PresentationFixture {};

// Appends the node's new value to `seen` on every change it raises, so the size gives the number
// of changes and the contents their order. The lambda keeps a reference and the vector's address
// is the listener's key: the vector must stay alive for as long as the node can still raise.
int CountChanges(Vesk::IParameter& node, std::vector<double>& seen) {
    node.Changed().Add(&seen, "seen", [&seen](Vesk::IParameter& p) { seen.push_back(p.Value().Value()); });
    return 0;
}

TEST_F(RoomsTest, SpeedOfTheWorldBecomesAnimationSpeedAndCashFrequencyOnlyWhenTheyChange) {
    struct Case {
        std::vector<double> speeds;  // the source's values in turn
        double anim;
        double freq;
        std::size_t animChanges;
        std::size_t freqChanges;
    };
    // The frequency is 1 at speed 1 and 2 at the faster speeds here, even at 1.0001. It therefore
    // changes less often than the animation speed: 3.0 then 4.0 moves the animation twice, but the
    // frequency goes from 1 to 2 once and stays. Setting 2.0 twice counts as one change for both.
    const std::vector<Case> cases = {
        {{1.0}, 1.0, 1.0, 0, 0},
        {{1.0001}, 1.0001, 2.0, 1, 1},
        {{3.0, 4.0}, 4.0, 2.0, 2, 1},
        {{2.0, 2.0}, 2.0, 2.0, 1, 1},
    };
    for (const Case& c : cases) {
        // Names the failing case by its last speed, since all cases share the assertions below.
        SCOPED_TRACE(c.speeds.back());
        auto* room = MakeRoom("Room", nullptr);
        auto source = std::make_shared<Vesk::Parameter>("CombinedSpeedMultiplier", 1.0);
        room->speedNode = source;
        room->PreInit();
        room->OnWorldChanged(nullptr);
        // Counting starts after the room is bound to the source, so the first case can expect zero
        // changes: its 1.0 equals the value already bound.
        std::vector<double> anim, freq;
        CountChanges(*room->AnimSpeedParameter(), anim);
        CountChanges(*room->FlyingCashFreqParameter(), freq);
        for (double speed : c.speeds) source->SetValue(Vesk::SecuredDouble(speed));
        EXPECT_DOUBLE_EQ(room->SpeedMultParameter()->Value().Value(), c.speeds.back());
        EXPECT_DOUBLE_EQ(room->AnimSpeedParameter()->Value().Value(), c.anim);
        EXPECT_DOUBLE_EQ(room->FlyingCashFreqParameter()->Value().Value(), c.freq);
        EXPECT_EQ(anim.size(), c.animChanges);
        EXPECT_EQ(freq.size(), c.freqChanges);
        // The room goes before the next case builds another one of the same name, and before
        // `anim` and `freq`, which its listeners refer to, end with this iteration.
        Engine::Object::DestroyImmediate(room->sceneObject());
    }
}

// Both nodes hold 3.0, so swapping them leaves the derived values equal and no change may be
// raised. A real change on the new node afterwards shows that the silence did not come from a lost
// binding.
TEST_F(RoomsTest, RebindingToANodeOfTheSameValueRaisesNothing) {
    auto* room = MakeRoom("Room", nullptr);
    room->speedNode = std::make_shared<Vesk::Parameter>("a", 3.0);
    room->PreInit();
    room->OnWorldChanged(nullptr);
    std::vector<double> anim, freq;
    CountChanges(*room->AnimSpeedParameter(), anim);
    CountChanges(*room->FlyingCashFreqParameter(), freq);
    auto other = std::make_shared<Vesk::Parameter>("b", 3.0);
    room->speedNode = other;
    room->OnWorldChanged(nullptr);
    EXPECT_TRUE(anim.empty());
    EXPECT_TRUE(freq.empty());
    other->SetValue(Vesk::SecuredDouble(1.0));  // the bridge follows the new node
    // Exactly one entry: neither the rebinding nor the old node added anything before the 1.0.
    EXPECT_EQ(anim, std::vector<double>{1.0});
}

TEST_F(RoomsTest, WorldChangeTellsStaticObjectsAroundTheRebindingAndSkipsPoseTemplates) {
    auto* room = MakeRoom("Room", nullptr);
    std::vector<std::string> journal;
    auto* prop = MakeObjectWith<CountingRoomObject>("Prop", room->sceneObject());
    // Attached before PreInit, so the exact journal at the end also shows that PreInit itself
    // writes nothing to it.
    prop->journal = &journal;
    room->PreInit();
    // The camera is a static object; its pose copy is not.
    ASSERT_NE(room->originalRCTemplate(), nullptr);
    EXPECT_EQ(room->originalRCTemplate()->sceneObject()->name(), "Room Rig_originClone");
    // The two are the prop and the room camera. The cloned pose template would make three if it
    // were collected as well.
    EXPECT_EQ(room->staticRoomObjects().size(), 2u);
    EXPECT_EQ(room->roomCamera()->sceneObject()->name(), "Room Rig");
    // PreInit leaves the room hidden; it takes an activation to show it.
    EXPECT_FALSE(room->sceneObject()->activeSelf());
    EXPECT_TRUE(room->shouldSpawnFlyingCash());
    room->OnWorldChanged(nullptr);
    EXPECT_EQ(journal, (std::vector<std::string>{"pre", "post"}));
}

// The last argument of MakeRoom leaves the camera out. The missing camera costs an error line and
// the pose template, but the speed binding must still work, which the 2.0 at the end proves.
TEST_F(RoomsTest, ARoomWithoutCameraSaysSoAndStillPreInitialises) {
    auto* room = MakeRoom("Bare", nullptr, false);
    room->speedNode = std::make_shared<Vesk::Parameter>("s", 2.0);
    room->PreInit();
    EXPECT_TRUE(Logs().Contains(LogLevel::Error, "No room camera in Bare"));
    EXPECT_EQ(room->originalRCTemplate(), nullptr);
    EXPECT_TRUE(room->shouldSpawnFlyingCash());
    room->OnWorldChanged(nullptr);
    EXPECT_DOUBLE_EQ(room->AnimSpeedParameter()->Value().Value(), 2.0);
}

// The event and the showing are separate: two calls raise onRoomChanged twice, while the room
// counts one activation and its prop is shown once. Listeners must therefore cope with hearing the
// same room again.
TEST_F(RoomsTest, ActivatingTheShownRoomAgainRaisesTheEventButShowsNothingTwice) {
    MakeVisualWorld();
    auto* health = MakeRoom("Health", rooms->sceneObject());
    auto* prop = MakeObjectWith<CountingRoomObject>("Prop", health->sceneObject());
    rooms->PreInit();
    std::vector<AbstractRoom*> raised;
    rooms->onRoomChanged.Add(this, "raised", [&raised](AbstractRoom* r) { raised.push_back(r); });
    rooms->ActivateRoom(health);
    rooms->ActivateRoom(health);
    EXPECT_EQ(raised, (std::vector<AbstractRoom*>{health, health}));
    EXPECT_EQ(prop->shown, 1);
    EXPECT_EQ(health->activations, 1);
    EXPECT_TRUE(health->sceneObject()->activeSelf());
}

TEST_F(RoomsTest, SelectingTheLivingRoomLeavesOnlyItActive) {
    MakeVisualWorld();
    auto* health = MakeRoom("Health", rooms->sceneObject());
    auto* career = MakeRoom("Career", rooms->sceneObject());
    career->type = RoomType::Career;
    auto* living = MakeRoom("Living", rooms->sceneObject());
    living->type = RoomType::Living;
    rooms->PreInit();
    // Activated directly rather than through `rooms`, so two rooms are active at once. SelectRoom
    // has to switch off both of them, not just the one it would know as current.
    health->Activate();
    career->Activate();
    rooms->SelectRoom(RoomType::Living, true);
    EXPECT_FALSE(health->isActiveRoom());
    EXPECT_FALSE(career->isActiveRoom());
    EXPECT_TRUE(living->isActiveRoom());
    EXPECT_FALSE(health->sceneObject()->activeSelf());
    EXPECT_TRUE(living->sceneObject()->activeSelf());
    EXPECT_EQ(rooms->CurrentRoom(), living);

    // A type without a room changes nothing and raises nothing.
    int raised = 0;
    // Subscribed only now, so the selection of the living room above is not in the count.
    rooms->onRoomChanged.Add(this, "count", [&raised](AbstractRoom*) { ++raised; });
    rooms->SelectRoom(RoomType::Social, true);
    EXPECT_EQ(raised, 0);
    EXPECT_EQ(rooms->CurrentRoom(), living);
}

// AllRooms has two sources. With nothing authored it returns the rooms in hierarchy order, here
// living, social, health; once the lists are filled their order wins and the living room comes
// last, wherever it stands in the hierarchy.
TEST_F(RoomsTest, AuthoredRoomListsComeAspectRoomsFirstThenTheLivingRoom) {
    MakeVisualWorld();
    auto* living = MakeRoom<LivingRoom>("Living", rooms->sceneObject());
    auto* social = MakeRoom<AspectRoom>("Social", rooms->sceneObject());
    social->aspectType = AspectType::Social;
    auto* health = MakeRoom<AspectRoom>("Health", rooms->sceneObject());
    EXPECT_EQ(rooms->AllRooms(), (std::vector<AbstractRoom*>{living, social, health}));  // hierarchy order
    // The empty reference in the middle must be skipped: three entries yield two rooms, not a null
    // pointer in the result.
    rooms->aspectRooms = {Engine::Ref<AspectRoom>(health), Engine::Ref<AspectRoom>(), Engine::Ref<AspectRoom>(social)};
    rooms->livingRoom = Engine::Ref<LivingRoom>(living);
    EXPECT_EQ(rooms->AllRooms(), (std::vector<AbstractRoom*>{health, social, living}));
}

// The offline offer: each case sets the absence and the world, then lets the deferred check run.
class OfflineTest : public PresentationFixture {
protected:
    // The worlds are added before the universe is made and booted, and the visual world comes
    // last. The second world earns very little, which lets the cases below land just under and
    // just over one gold.
    void SetUp() override {
        PresentationFixture::SetUp();
        AddWorld("man.dat", 2.0);
        AddWorld("woman.dat", 0.04);
        MakeUniverse();
        Boot();
        G(0).Upgrade();
        G(1).Upgrade();
        MakeVisualWorld();
        // With a colour already chosen the skin popup stays out of these tests; the first start
        // test sets it back to None to bring it up.
        for (std::size_t i = 0; i < 2; ++i) W(i).PersistentData()->SetSkinColor(SkinColor::White);
    }
    double Now() const { return TimeUtils::CurrentSeconds(); }
    // Counts back from the current device time, so call it after moving the clock; otherwise the
    // move is added to the absence.
    void AbsentFor(std::size_t world, double seconds) { W(world).PersistentData()->SetLastActiveTime(Now() - seconds); }
    bool OfferShown() const { return offlinePopup->IsShown(); }
};

TEST_F(OfflineTest, AbsenceBecomesAnOfferWithinItsLimits) {
    struct Case {
        const char* name;
        std::size_t world;
        double absence;
        bool offered;
        double amount;
    };
    // Income is rate times seconds over 12, for one hour at the most: 7200 s pay as 3600 s, 2.0 *
    // 3600 / 12 = 600. In the second world 120 s give 0.04 * 120 / 12 = 0.4, rounded to 0, and 180
    // s give 0.6, rounded to 1. The 119 s case would be worth about 19.8 gold, so it is refused
    // for its length and not for its amount.
    const std::vector<Case> cases = {
        {"119 s", 0, 119.0, false, 0.0},
        {"two hours pay one", 0, 7200.0, true, 2.0 * 3600.0 / 12.0},
        // The economy rounds the amount half to even before the test against 1 gold.
        {"0.4 gold rounds to none", 1, 120.0, false, 0.0},
        {"0.6 gold rounds to one", 1, 180.0, true, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Logs().Clear();
        // Removes the offer left by the case before, which would otherwise pass for this one's.
        offlinePopup->Dismiss();
        AbsentFor(c.world, c.absence);
        visual->OnWorldChanged(&W(c.world));
        EXPECT_FALSE(OfferShown()) << "the check waits a frame";
        Step();
        EXPECT_TRUE(Logs().Contains(LogLevel::Info, "[VisualWorld] CheckOffline: Offline time"));
        EXPECT_EQ(OfferShown(), c.offered);
        // The "No Bonus" line must appear exactly when no offer does, so each case checks both
        // outcomes.
        EXPECT_EQ(Logs().Contains(LogLevel::Info, "[VisualWorld] CheckOffline: No Bonus"), !c.offered);
        if (c.offered) {
            EXPECT_NEAR(offlinePopup->Amount().Value(), c.amount, 1e-6);
        }
    }
}

TEST_F(OfflineTest, FirstStartOffersNothingAndAsksForTheSkinColourAtOnce) {
    // A last active time of 0 stands for no earlier session. It has to be read as an absence of 0
    // s and not as the whole time since the clock's origin.
    W(0).PersistentData()->SetLastActiveTime(0.0);
    W(0).PersistentData()->SetSkinColor(SkinColor::None);
    visual->OnWorldChanged(&W(0));
    // The colour question opens inside the call, before any Step, unlike the offline check, which
    // reports a frame later.
    EXPECT_TRUE(skinPopup->IsShown());
    EXPECT_EQ(skinPopup->World(), &W(0));
    EXPECT_FALSE(skinPopup->Animated());
    Step();
    EXPECT_TRUE(Logs().Contains(LogLevel::Info, "[VisualWorld] CheckOffline: Offline time 0"));
    EXPECT_TRUE(Logs().Contains(LogLevel::Info, "[VisualWorld] CheckOffline: No Bonus"));
    EXPECT_FALSE(OfferShown());
}

TEST_F(OfflineTest, ReturningAfterTenMinutesInTheOtherWorldOffersThoseTenMinutes) {
    auto* listener = MakeObjectWith<WorldSetListener>("Listener", visual->sceneObject());
    // Bound by method name, so that from here on universe->SetWorld reaches the visual world
    // through the listener and the test need not call OnWorldChanged itself.
    listener->listener.Bind(Engine::Ref<Engine::Object>(visual), "OnWorldChanged");
    Step();
    offlinePopup->Dismiss();
    universe->SetWorld(&W(1));  // the man world saves as it leaves
    Step();
    SetDeviceUtcNow(Engine::DeviceClock::UtcNow().AddSeconds(600));
    // Clears the popup before the return, so that what is shown afterwards can only come from the
    // man world.
    offlinePopup->Dismiss();
    universe->SetWorld(&W(0));
    Step();
    ASSERT_TRUE(OfferShown());
    EXPECT_NEAR(offlinePopup->Amount().Value(), W(0).GetOfflineIncome(600.0).Value(), 1e-6);
    // The line above compares with the economy's own calculation; this one pins the number, 2.0 *
    // 600 / 12 = 100, so that an error shared by both sides would still show.
    EXPECT_NEAR(offlinePopup->Amount().Value(), 2.0 * 600.0 / 12.0, 1e-6);
}

// The advert's end starts a hold of ten seconds. The first resume comes 5 s after it and is
// refused, the second another 6 s later, at 11 s, and gets the offer although the absence is the
// same.
TEST_F(OfflineTest, AnAdvertWithinTenSecondsHoldsTheOfferBack) {
    AbsentFor(0, 7200.0);
    visual->OnWorldChanged(&W(0));
    Step();
    offlinePopup->Dismiss();
    // Raised straight on the events, so no advert network is needed here.
    Mediation::AdShown.Invoke(Mediation::AdType::Rewarded);
    Mediation::AdDismissed.Invoke(Mediation::AdType::Rewarded);
    SetDeviceUtcNow(Engine::DeviceClock::UtcNow().AddSeconds(5));
    AbsentFor(0, 7200.0);
    // A pause followed by a resume starts the offline check again without a change of world; Step
    // then lets the deferred part run.
    Engine::Application::Pause(true);
    Engine::Application::Pause(false);
    Step();
    EXPECT_TRUE(Logs().Contains(LogLevel::Error, "[VisualWorld] CheckOffline: Ads is showing. No offline"));
    EXPECT_FALSE(OfferShown());

    SetDeviceUtcNow(Engine::DeviceClock::UtcNow().AddSeconds(6));
    AbsentFor(0, 7200.0);
    Engine::Application::Pause(true);
    Engine::Application::Pause(false);
    Step();
    EXPECT_TRUE(OfferShown());
}

TEST_F(OfflineTest, AWorldThatIsNotOperatingGetsNoOffer) {
    // Only a world that has not begun is outside Operating in this economy (it has no prestige
    // yet): the line names the state in the same way for every state.
    Vesk::World idle;
    // The check looks at the world's state a frame later, so `idle` has to live past the Step. The
    // null world reported next takes its place before the test ends.
    visual->OnWorldChanged(&idle);
    Step();
    EXPECT_TRUE(Logs().Contains(LogLevel::Error, "[VisualWorld] CheckOffline: CurrentState is None. No offline"));
    visual->OnWorldChanged(nullptr);
    Step();
    EXPECT_TRUE(Logs().Contains(LogLevel::Error, "[VisualWorld] CheckOffline: No world"));
    EXPECT_FALSE(OfferShown());
}

TEST_F(OfflineTest, AClockSetBackIsATimeCheatOnResumeAndOffersNothing) {
    AbsentFor(0, 0.0);
    visual->OnWorldChanged(&W(0));
    Step();
    // A last active time one hour ahead looks the same as a device clock set back by one hour.
    W(0).PersistentData()->SetLastActiveTime(Now() + 3600.0);
    Engine::Application::Pause(true);
    EXPECT_FALSE(Logs().Contains(LogLevel::Error, "Time cheat detected")) << "nothing happens on pause";
    Engine::Application::Pause(false);
    // Detected within the resume call, before any Step. The deferred check still runs afterwards
    // and finds no bonus.
    EXPECT_TRUE(Logs().Contains(LogLevel::Error, "Time cheat detected"));
    Step();
    EXPECT_TRUE(Logs().Contains(LogLevel::Info, "[VisualWorld] CheckOffline: No Bonus"));
    EXPECT_FALSE(OfferShown());
}

TEST_F(RoomsTest, AListenerEnabledTwiceHearsEachChangeOnce) {
    AddWorld("man.dat", 1.0);
    AddWorld("woman.dat", 1.0);
    MakeUniverse();
    Boot();
    Engine::SceneObject* object = MakeObject("Listener");
    // Inactive while the component is added, so that it cannot enable and adopt the start world
    // before the two handlers below are attached.
    object->SetActive(false);
    auto* listener = object->AddComponent<WorldSetListener>();
    std::vector<Vesk::World*> heard;
    std::vector<std::int32_t> masks;
    listener->listener.AddListener(this, "heard", [&heard](Vesk::World* w) { heard.push_back(w); });
    listener->AddOnDataChangedEvent(
        DataChangedHandler(this, "masks", [&masks](IDataProvider*, std::int32_t mask, const Engine::Any&) { masks.push_back(mask); }));
    object->SetActive(true);
    EXPECT_EQ(heard, std::vector<Vesk::World*>{&W(0)}) << "enabled after the start world was chosen, it adopts it";
    EXPECT_EQ(masks, std::vector<std::int32_t>{0xFFFF});
    listener->SetEnabled(false);
    listener->SetEnabled(true);
    EXPECT_EQ(heard.size(), 1u) << "the same world again raises nothing";
    universe->SetWorld(&W(1));
    EXPECT_EQ(heard, (std::vector<Vesk::World*>{&W(0), &W(1)})) << "subscribed once";
    // TryGet gives a pointer, null when the data holds no world; the test guards the dereference
    // so that a miss fails the comparison instead of crashing.
    EXPECT_EQ(listener->GetData().TryGet<Vesk::World*>() ? *listener->GetData().TryGet<Vesk::World*>() : nullptr, &W(1));
    listener->SetEnabled(false);
    universe->SetWorld(&W(0));
    EXPECT_EQ(heard.size(), 2u);
    // The event is shared by the whole program, so a disabled listener must leave no subscription
    // behind.
    EXPECT_EQ(Universe::OnWorldChanged.Count(), 0u);
}

// A light directly under the visual world stays, one deeper inside under the rooms is destroyed,
// and one outside the visual world is left alone.
TEST_F(RoomsTest, OnlyLightsDirectlyUnderTheVisualWorldSurvive) {
    MakeVisualWorld();
    Engine::SceneObject* kept = MakeObject("Sun", visual->sceneObject());
    Engine::SceneObject* inner = MakeObject("Lamp", rooms->sceneObject());
    Engine::SceneObject* outside = MakeObject("Editing Light");
    // Taken before the components are added, because the raw pointer to the lamp may no longer be
    // used once it is destroyed; a reference to a destroyed object tests false.
    const Engine::Ref<Engine::SceneObject> keptRef(kept), innerRef(inner), outsideRef(outside);
    for (Engine::SceneObject* light : {kept, inner, outside}) {
        light->AddComponent<Engine::Render::Light>();
        // GameLight decides as soon as it is added: no Step runs before the checks. It goes on
        // after the Light and is the last use of the pointer.
        light->AddComponent<GameLight>();
    }
    EXPECT_TRUE(keptRef);
    EXPECT_FALSE(innerRef);
    EXPECT_TRUE(outsideRef);
}

}  // namespace
