// The game scene's visual world as the app starts it: the rooms bound to the start world and
// re-bound by a switch, the scene's content rules for rooms and activators, and what the player
// does with the rooms (taps, the bell, drags, the flying numbers).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "components/quick/Spinner.h"
#include "components/scene/CameraMaintainer.h"
#include "content/scenes/GameScene.h"
#include "content/scenes/RoomBuilders.h"
#include "economy/items/Aspect.h"
#include "economy/settings/Settings.h"
#include "economy/storage/SaveWriter.h"
#include "economy/world/Configuration.h"
#include "economy/world/Universe.h"
#include "economy/world/UniverseController.h"
#include "economy/world/World.h"
#include "platform/assets/Resources.h"
#include "platform/core/Object.h"
#include "platform/core/SceneManager.h"
#include "platform/input/Touch.h"
#include "presentation/camera/RoomCamera.h"
#include "presentation/cash/FlyingCash.h"
#include "presentation/cash/FlyingCashController.h"
#include "economy/items/Generator.h"
#include "economy/parameters/Parameters.h"
#include "presentation/input/TapProcessor.h"
#include "presentation/rooms/AspectRoom.h"
#include "presentation/rooms/LivingRoom.h"
#include "presentation/rooms/RoomSearch.h"
#include "presentation/speedup/Activators.h"
#include "presentation/speedup/RoomSpeedUpListener.h"
#include "presentation/world/RoomController.h"
#include "presentation/world/VisualWorld.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/GameSceneStart.h"
#include "ui/main/MainGameTabs.h"
#include "ui/tutorial/TutorialUI.h"

namespace {

using Engine::LogLevel;

// Fetches the controller and rooms once per test. Both outlive a world switch, whereas the world
// is read through Current() each time.
class GameSceneRoomsTest : public TestSupport::GameSceneFixture {
protected:
    void BeforeGameScene() override {
        // A player past the first tutorial hint, which would show the Health room instead.
        TutorialUI::SetStepDone(TutorialUI::TutorialStep::UnlockSquat, true);
    }
    void SetUp() override {
        GameSceneFixture::SetUp();
        controller = UniverseController::Current();
        ASSERT_NE(controller, nullptr);
        rooms = controller->visualWorld()->rooms();
        ASSERT_NE(rooms, nullptr);
    }

    static Vesk::World* Current() { return Universe::Instance()->World(); }

    // Index 0 is Health, 1 Career and 2 Social; at() throws beyond that. Inside the fixture this
    // method hides the class of the same name, so tests write ::Aspect for the type.
    AspectRoom* Aspect(std::size_t i) const { return rooms->aspectRooms.at(i).Get(); }

    // Finger down and finger up fall in separate frames, so the game sees a complete tap. The
    // coordinates are screen pixels.
    void Click(float x, float y) {
        Engine::Input::Touch::InjectFinger(0, {x, y}, true);
        Step();
        Engine::Input::Touch::InjectFinger(0, {x, y}, false);
        Step();
    }

    UniverseController* controller = nullptr;
    RoomController* rooms = nullptr;
};

TEST_F(GameSceneRoomsTest, EveryRoomIsBoundToTheStartWorldAndReboundByASwitch) {
    // Three aspect rooms and the living room.
    ASSERT_EQ(rooms->AllRooms().size(), 4u);
    EXPECT_EQ(rooms->CurrentRoom(), rooms->livingRoom.Get()) << "the living room at start";
    EXPECT_TRUE(rooms->livingRoom->sceneObject()->activeSelf());
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        Vesk::World* world = Current();
        const AspectType types[] = {AspectType::Health, AspectType::Career, AspectType::Social};
        for (std::size_t i = 0; i < 3; ++i) {
            // The cast relies on RoomType and AspectType using the same numbers for these three,
            // so reordering either enum breaks this check.
            EXPECT_EQ(Aspect(i)->roomType(), static_cast<RoomType>(types[i]));
            EXPECT_EQ(Aspect(i)->Aspect(), world->GetAspect(types[i]));
            // Compares the source parameter itself, not its value. A room still bound to the
            // previous world would fail even if both multipliers happened to be equal.
            EXPECT_EQ(Aspect(i)->SpeedMultParameter()->Source(),
                      Vesk::ParameterPtr(world->GetAspect(types[i])->Parameters().CombinedSpeedMultiplier()));
        }
        EXPECT_EQ(rooms->livingRoom->World(), world);
        EXPECT_EQ(rooms->livingRoom->SpeedMultParameter()->Source(),
                  Vesk::ParameterPtr(world->Parameters()->CombinedSpeedMultiplier()));
        controller->SwitchWorld();
        Step();
        // The second pass means something only if the switch really changed the world, so it is
        // compared with the one this pass started with.
        EXPECT_NE(Current(), world);
    }
    EXPECT_FALSE(Logs().Contains(LogLevel::Error, "No room camera"));
}

// Searches inactive children throughout, so stages and activators that are switched off are
// checked as well.
TEST_F(GameSceneRoomsTest, EachRoomHasOneLiveCameraWithItsFramingAndEveryActivatorItsSource) {
    for (AbstractRoom* room : rooms->AllRooms()) {
        SCOPED_TRACE(room->sceneObject()->name());
        int live = 0;
        for (RoomCamera* rig : room->GetComponentsInChildren<RoomCamera>(true)) {
            // Template rigs are not counted; exactly one other rig must remain in each room.
            if (rig->IsTemplate()) continue;
            ++live;
            EXPECT_NE(rig->maintainer(), nullptr);
            EXPECT_NE(rig->cam(), nullptr);
            EXPECT_TRUE(rig->dynamicOffset && rig->pivotTilter && rig->viewportOffset);
        }
        EXPECT_EQ(live, 1);
        EXPECT_NE(room->rootCameraPivot(), nullptr);
        for (auto* activator : room->GetComponentsInChildren<GeneratorBasedActivator>(true)) EXPECT_TRUE(activator->generator);
        for (auto* activator : room->GetComponentsInChildren<GeneratorActivatorEvent>(true)) EXPECT_TRUE(activator->generator);
        for (auto* activator : room->GetComponentsInChildren<VisualBasedActivator>(true)) {
            // An activator needs one state per stage of its aspect. With fewer, a stage would have
            // nothing to show, so a new stage needs a new state too.
            EXPECT_EQ(static_cast<int>(activator->states.size()), RoomBuilders::StageCount(activator->aspectType));
            for (const auto& state : activator->states) EXPECT_TRUE(state.gameObject);
        }
    }
}

TEST_F(GameSceneRoomsTest, TheCurrentWorldsProgressLightsThePadsAtOnce) {
    ::Aspect* health = Current()->AspectHealth();
    // The level is set before the room is selected, so the pads must catch up with progress
    // already made: at level 2, pads 1 and 2 are lit and pad 3 is not.
    health->VisualLevel().SetValue(2);
    rooms->SelectRoom(RoomType::Health, true);
    Engine::Transform* slots = Aspect(0)->transform()->Find("Stage Slots");
    ASSERT_NE(slots, nullptr);
    EXPECT_TRUE(slots->Find("Pad 1")->sceneObject()->activeSelf());
    EXPECT_TRUE(slots->Find("Pad 2")->sceneObject()->activeSelf());
    EXPECT_FALSE(slots->Find("Pad 3")->sceneObject()->activeSelf());
    health->VisualLevel().SetValue(3);
    // No frame is stepped after the level changes, so the pad must react to the value change
    // itself and not to a later update.
    EXPECT_TRUE(slots->Find("Pad 3")->sceneObject()->activeSelf());
    EXPECT_TRUE(slots->Find("Pad 3/Pop 3")->sceneObject()->activeSelf()) << "reached while watched: it pops";
}

TEST_F(GameSceneRoomsTest, ClicksSpeedThePropsUpAndDoubleTheNumbersButTheBellOnlyPops) {
    RunSeconds(1.0);
    TestSupport::CloseStartPopups();
    AbstractRoom* living = rooms->livingRoom.Get();
    auto* listener = living->GetComponentInChildren<RoomSpeedUpListener>(true);
    ASSERT_NE(listener, nullptr);
    EXPECT_FLOAT_EQ(listener->SpeedMult(), 1.0f);

    // The bell: its own pop, no speed-up.
    RoomCamera* rig = living->roomCamera();
    Engine::Transform* bell = living->transform()->Find("Bell");
    // The tap position is worked out from the room's own camera, so the test keeps hitting the
    // bell if the framing or the bell's place changes.
    const Engine::Vector3 onScreen = rig->cam()->WorldToScreenPoint(bell->position());
    Click(onScreen.x, onScreen.y);
    RunSeconds(0.1);
    // Read 0.1 seconds into the pop, while the scale is still on its way up.
    EXPECT_LT(bell->localScale().x, 1.1f) << "it zooms in from smaller";
    RunSeconds(0.5);
    // The multiplier must still be exactly 1, which shows that the bell took the tap and did not
    // pass it on as a speed-up.
    EXPECT_DOUBLE_EQ(Universe::Instance()->TapSpeedMultiplier()->Value().Value(), 1.0);

    // Clicks on the wall above the tab panel: a burst speeds the room up.
    for (int i = 0; i < 8; ++i) {
        Click(270.0f, 1100.0f);
        RunSeconds(0.1);
    }
    // The speed-up is followed from the tap multiplier to the room's listener and on to a spinning
    // prop. Only a lower bound is checked, since the exact value depends on timing, while the
    // number frequency is exactly doubled.
    EXPECT_GT(Universe::Instance()->TapSpeedMultiplier()->Value().Value(), 1.3);
    EXPECT_GT(listener->SpeedMult(), 1.3f);
    EXPECT_DOUBLE_EQ(living->FlyingCashFreqParameter()->Value().Value(), 2.0);
    auto* spinner = living->GetComponentInChildren<Tolvane::Spinner>(true);
    EXPECT_GT(spinner->speedScale, 1.3f);
    FlyingCashController* cash = controller->visualWorld()->flyingCashController();
    EXPECT_FLOAT_EQ(cash->SpawnTimeScaleNow(), 2.0f);
    // Three seconds without taps must bring the multiplier back to exactly 1, not merely close to
    // it.
    RunSeconds(3.0);
    EXPECT_DOUBLE_EQ(Universe::Instance()->TapSpeedMultiplier()->Value().Value(), 1.0) << "and slows down again";
}

TEST_F(GameSceneRoomsTest, DragsTiltTheShownRoomsCamera) {
    RoomCamera* rig = rooms->livingRoom->roomCamera();
    Step();
    TestSupport::CloseStartPopups();
    // Above the tab panel, which takes the drags that start on it.
    Engine::Input::Touch::InjectFinger(0, {100, 1100}, true);
    Step();
    // A second touch with the finger still down is a move: 200 pixels to the right at the same
    // height. The expected tilt of 2.0 on x comes from that distance.
    Engine::Input::Touch::InjectFinger(0, {300, 1100}, true);
    Step();
    Engine::Input::Touch::InjectFinger(0, {300, 1100}, false);
    Step();
    // The tilt is read after the finger has been lifted, so it must still be in place one frame
    // after the release.
    EXPECT_NEAR(rig->PivotTiltValue().x, 2.0f, 1e-3f);
}

TEST_F(GameSceneRoomsTest, TheShownRoomSendsUpItsIncome) {
    FlyingCashController* cash = controller->visualWorld()->flyingCashController();
    // Three seconds without a single number form the baseline: the numbers seen later can then
    // only come from the purchase.
    RunSeconds(3.0);
    EXPECT_EQ(cash->ActiveCount(), 0) << "a new game earns nothing yet";
    Vesk::World& world = *Current();
    Generator* first = world.AspectHealth()->SortedGenerators().at(0).Get();
    // Asks how many upgrades the gold pays for, at most one, and what they cost. The test spends
    // the gold itself before calling Upgrade.
    const auto [count, cost] = first->GetUpgrades(world.Gold(), 1);
    ASSERT_EQ(count, 1);
    world.SpendGold(cost);
    first->Upgrade();
    int seen = 0;
    std::string shown;
    // Runs up to 360 frames, which is six seconds at 60 frames a second.
    for (int frame = 0; frame < 60 * 6; ++frame) {
        Step();
        // Numbers appear and vanish again, so the highest count is kept instead of the count in
        // the last frame.
        seen = std::max(seen, cash->ActiveCount());
        // Only the first number's text is kept, and it is copied while that number is still
        // active.
        if (shown.empty() && cash->ActiveCount() > 0) shown = cash->ActiveCashes().front()->Text()->text();
    }
    EXPECT_GE(seen, 1);
    // The text must match the world's final income as the parameter formats it, with a plus sign
    // in front.
    EXPECT_EQ(shown, "+" + (*world.Parameters())["IncomeFinal"]->Value().ToString());
    EXPECT_EQ(cash->currentRoom(), rooms->livingRoom.Get());
}

}  // namespace
