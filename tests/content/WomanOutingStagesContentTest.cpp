// The woman world's pool and shopping street as the game scene builds them: the pool's swimming
// switch fed by the room's real speed (the room's own video power-up passes exactly 2, no boost
// exactly 1), and the street's walkable floor reaching every shop.
#include <gtest/gtest.h>

#include "economy/items/Aspect.h"
#include "economy/items/PowerUp.h"
#include "economy/items/PowerUpManager.h"
#include "economy/settings/Settings.h"
#include "economy/storage/SaveWriter.h"
#include "economy/world/Configuration.h"
#include "economy/world/Universe.h"
#include "economy/world/UniverseController.h"
#include "economy/world/World.h"
#include "platform/navigation/NavMesh.h"
#include "presentation/rooms/AspectRoom.h"
#include "presentation/rooms/AspectRoomEnvironment.h"
#include "presentation/speedup/RoomSpeedUpListener.h"
#include "presentation/world/RoomController.h"
#include "presentation/world/VisualWorld.h"
#include "stages/woman/ShoppingTrip.h"
#include "stages/woman/WomanPoolStage.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/GameSceneStart.h"
#include "ui/main/MainGameTabs.h"

namespace {

// SetUp leaves the game in the woman's world with the start popups closed, and Show then puts one
// of her rooms on screen at the level the test needs.
class WomanOutingStagesContentTest : public TestSupport::GameSceneFixture {
protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        Step();
        UniverseController::Current()->SwitchWorld();
        Step();
        TestSupport::CloseStartPopups();
    }

    // Returns the environment without running a frame, so a test that needs the stage to have
    // started must step first. The world must have the aspect asked for; with no matching room the
    // result is null.
    AspectRoomEnvironment* Show(AspectType aspect, int level) {
        Vesk::World& world = *Universe::Instance()->World();
        // The level is set before the room is activated, so the room is shown at this level from
        // the start.
        world.GetAspect(aspect)->VisualLevel().SetValue(level);
        RoomController* rooms = UniverseController::Current()->visualWorld()->rooms();
        for (AbstractRoom* room : rooms->AllRooms()) {
            if (auto* r = dynamic_cast<AspectRoom*>(room); r && r->aspectType == aspect) {
                rooms->ActivateRoom(r);
                return r->CurrentEnvironment();
            }
        }
        return nullptr;
    }
};

TEST_F(WomanOutingStagesContentTest, TheRoomsVideoPowerUpSendsHerSwimmingAndItsEndBringsHerOut) {
    AspectRoomEnvironment* env = Show(AspectType::Health, 4);
    ASSERT_NE(env, nullptr);
    auto* woman = env->GetComponentInChildren<WomanPoolMainCharacter>();
    ASSERT_NE(woman, nullptr);
    ASSERT_TRUE(woman->StageController);
    // The listener is looked up on the stage controller's own object. Its SpeedMult is the number
    // the test follows from the power-up to the swimmer.
    const RoomSpeedUpListener* listener = woman->StageController->GetComponent<RoomSpeedUpListener>();
    ASSERT_NE(listener, nullptr);
    // One second at rest gives the base value for what follows: speed 1 and no swimming.
    RunSeconds(1.0);
    EXPECT_EQ(listener->SpeedMult(), 1.0f) << "no boost passes exactly 1";
    EXPECT_FALSE(woman->IsSwimming);

    // The world's gold power-up speeds up the world, not the Health room: nothing changes here.
    Vesk::PowerUpManager* powerUps = Universe::Instance()->World()->PowerUpManager();
    Vesk::PowerUp* gold = powerUps->VideoGold();
    ASSERT_NE(gold, nullptr);
    gold->Activate();
    // A few frames let a change of speed get through to the listener and the swimmer. Without them
    // the check for no change would prove nothing.
    RunFrames(3);
    EXPECT_EQ(listener->SpeedMult(), 1.0f);
    EXPECT_FALSE(woman->IsSwimming);
    // Ended before the room's own power-up starts, so the 2 read later is due to that one alone.
    gold->Deactivate();

    // The room's own video power-up passes exactly 2, and its end exactly 1.
    Vesk::PowerUp* workout = powerUps->WorkoutPowerUp();
    ASSERT_NE(workout, nullptr);
    workout->Activate();
    RunFrames(3);
    // Comparing floats with == is right here, since 1 and 2 are represented exactly and the value
    // must be exact.
    EXPECT_EQ(listener->SpeedMult(), 2.0f);
    EXPECT_TRUE(woman->IsSwimming);

    workout->Deactivate();
    RunFrames(3);
    EXPECT_EQ(listener->SpeedMult(), 1.0f);
    // Three frames are not enough to finish a lap. She may still be swimming with ShouldGetOut
    // set, or be out already, and both are accepted.
    EXPECT_TRUE(woman->ShouldGetOut || !woman->IsSwimming) << "she heads out once her first lap ends";
}

TEST_F(WomanOutingStagesContentTest, TheStreetsFloorReachesEveryShopAndTheWayOut) {
    AspectRoomEnvironment* env = Show(AspectType::Social, 4);
    ASSERT_NE(env, nullptr);
    auto* stage = env->GetComponent<ShoppingStage>();
    ASSERT_NE(stage, nullptr);
    ASSERT_GE(stage->Shops().size(), 3u);
    // Show runs no frame itself, so one passes here before the floor is sampled.
    Step();
    // A missing spot counts as off the floor, so an unset locator fails the check and does not
    // crash it. The spot may be up to 0.3 away from the walkable surface: 0.2 passes, 0.5 does
    // not.
    auto onFloor = [](const Engine::Transform* spot) {
        Engine::Navigation::NavMeshHit hit;
        return spot && Engine::Navigation::NavMesh::SamplePosition(spot->position(), hit, 0.3f);
    };
    for (const auto& shop : stage->Shops()) {
        EXPECT_TRUE(onFloor(shop->mainLoc.Get())) << shop->sceneObject()->name();
        // The shop's name goes into the message, because the same check runs for every shop and
        // the spot alone would not tell which one failed.
        for (const auto& spot : shop->sideLocs) EXPECT_TRUE(onFloor(spot.Get())) << shop->sceneObject()->name();
        EXPECT_FALSE(shop->items.empty());
        EXPECT_FALSE(shop->Clerks().empty());
    }
    // Besides the shops, the way out and the waiting places for her and her companions must be on
    // the floor too.
    EXPECT_TRUE(onFloor(stage->outsideLocator.Get()));
    EXPECT_TRUE(onFloor(stage->mainWaitLocator.Get()));
    for (const auto& spot : stage->sideWaitLocators) EXPECT_TRUE(onFloor(spot.Get()));
    ASSERT_TRUE(stage->main);
    EXPECT_EQ(stage->main->Sides.size(), 2u);
}

}  // namespace
