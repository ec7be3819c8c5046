// The gallery pictures of the villa (with its furniture bought, the dog riding the robot vacuum)
// and of the seaside café, as the game scene builds them.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "economy/items/Aspect.h"
#include "economy/items/LivingEnv.h"
#include "economy/items/LivingItem.h"
#include "economy/items/LivingLife.h"
#include "economy/world/Universe.h"
#include "economy/world/World.h"
#include "platform/core/Camera.h"
#include "platform/math/Random.h"
#include "presentation/camera/RoomCamera.h"
#include "presentation/rooms/AspectRoom.h"
#include "presentation/rooms/AspectRoomEnvironment.h"
#include "presentation/rooms/LivingRoom.h"
#include "presentation/rooms/LivingRoomEnvironment.h"
#include "stages/man/SeasideStage.h"
#include "stages/man/VillaStage.h"
#include "tests/gallery/StageGalleryFixture.h"

namespace {

// Both tests wait until the moving figures are where the picture needs them, take one shot and
// then sample single pixels at projected world points. No frame may be stepped between the shot
// and the samples, or the figures' positions would no longer match the picture.
class VillaSeasideGalleryTest : public Gallery::StageGalleryFixture {
protected:
    // The picture's colour at a world point is near `expected`.
    void ExpectColourAt(const Engine::Camera& camera, Engine::Desktop::OffscreenTarget& shot, const Engine::Vector3& at,
                        const Engine::Color& expected, const char* what) {
        const SDL_Point p = OnShot(camera, at);
        // The bounds are checked before the pixel is read, so a point outside the picture is
        // reported by name and not as a wrong colour.
        ASSERT_TRUE(p.x > 0 && p.x < Gallery::kWidth && p.y > 0 && p.y < Gallery::kHeight) << what << " is on the picture";
        const SDL_Color seen = shot.PixelAt(p.x, p.y);
        EXPECT_TRUE(Gallery::SameColor(seen, Gallery::Sdl(expected), 30)) << what << ": " << Gallery::Describe(seen);
    }

    // The condition is tested before each step and once more after the last one, so a state
    // reached in the final frame still counts. With zero seconds it is tested once and nothing
    // steps.
    bool RunUntil(const std::function<bool()>& done, double seconds) {
        for (double t = 0.0; t < seconds; t += kFrame) {
            if (done()) return true;
            Step();
        }
        return done();
    }
    static int SpawnedShips(AspectRoomEnvironment* env) {
        int sailing = 0;
        for (const SimplePathMover* mover : env->GetComponentsInChildren<SimplePathMover>()) {
            const std::string& name = mover->sceneObject()->name();
            // Calling rfind from position 0 and comparing with 0 is a test for a prefix:
            // "Freighter 2" counts, "Old Freighter" does not. Ships that are not moving are left
            // out.
            if ((name.rfind("Sailing Boat", 0) == 0 || name.rfind("Freighter", 0) == 0) && mover->isMoving()) ++sailing;
        }
        return sailing;
    }
};

TEST_F(VillaSeasideGalleryTest, TheVillaWithItsFurnitureAndTheDogOnTheVacuum) {
    LivingLife* life = Universe::Instance()->World()->LivingLife();
    ASSERT_NE(life, nullptr);
    LivingEnv* villa = nullptr;
    for (const auto& env : life->livingEnvs) {
        if (env && env->titleKey == "Living Room/Villa") villa = env.Get();
    }
    ASSERT_NE(villa, nullptr);
    // The villa is unlocked and each of its items raised to level 1 and selected before the
    // switch, so the environment is brought up with its furniture already bought.
    villa->IsUnlocked().SetValue(true);
    for (const auto& item : villa->items) {
        item->SetCurrentLevel(1);
        item->Select(true, true);
    }
    // The switch must come before the living room is shown and its environment read: the dog and
    // the stage controller looked up below belong to the villa.
    life->SwitchEnv(villa);
    Engine::Random::InitState(36);
    LivingRoom* living = ShowLivingRoom();
    ASSERT_NE(living, nullptr);
    Step();
    LivingRoomEnvironment* env = living->CurrentEnvironment();
    ASSERT_NE(env, nullptr);
    auto* dog = env->GetComponentInChildren<LivingVillaDoge>();
    auto* stage = env->GetComponentInChildren<LivingVillaStageController>();
    ASSERT_NE(dog, nullptr);
    ASSERT_NE(stage, nullptr);
    // The dog is ready at once and rides for the whole picture; then the character goes to read.
    dog->ForceTrySit();
    // Both ends of the sitting time are 60 seconds, which outlasts the waits that follow the start
    // of the ride: at most about 20 + 10 + 0.3 = 30.3 seconds pass before the shot.
    dog->sitTime = {60.0f, 60.0f};
    bool riding = false;
    for (double t = 0.0; t < 40.0 && !riding; t += kFrame) {
        Step();
        // The sitting state alone is not enough, as the dog's mover may still be under way; the
        // ride counts once it has stopped.
        riding = dog->currentState == LivingVillaDoge::State::Sit && !dog->mover->isMoving();
    }
    ASSERT_TRUE(riding) << "the dog rides the vacuum";
    LivingVillaCharacter* man = stage->character.Get();
    // The man must be idle and the stage free to change state before the book action is requested,
    // so that the request is not made in the middle of another action.
    ASSERT_TRUE(RunUntil([&] { return man->CurrentState == LivingVillaCharacter::State::Chill && stage->CanSwitchState(); }, 20.0));
    stage->BookAction();
    // Here too the state can be set while he is still walking, so the wait also asks for his mover
    // to have stopped.
    ASSERT_TRUE(RunUntil([&] { return man->CurrentState == LivingVillaCharacter::State::Book && !man->mover->isMoving(); }, 10.0));
    RunSeconds(0.3);
    Engine::Camera& camera = *living->roomCamera()->cam();
    DrawCanvasesThrough(env->sceneObject(), camera);
    auto& shot = Shoot("stage-man-villa");

    ExpectColourAt(camera, shot, env->transform()->Find("Sea View")->position() + Engine::Vector3(0.0f, -0.8f, -0.1f),
                   Engine::Color(0.22f, 0.52f, 0.8f, 1.0f), "the sea through the terrace door");
    Engine::Transform* walker = dog->mover->transform();
    // The point is taken from the walker's shape as it stands now, since the dog moves with the
    // vacuum and has no fixed place in the room.
    ExpectColourAt(camera, shot, walker->Find("Shape")->position() + Engine::Vector3(0.0f, 0.0f, -0.3f),
                   Engine::Color(0.78f, 0.58f, 0.32f, 1.0f), "the dog on the vacuum");
    // The book is checked through its scene object and not by colour, so this proves that it is
    // active, not that it can be seen in the picture.
    EXPECT_TRUE(man->book->activeInHierarchy()) << "the book in his hands";
}

TEST_F(VillaSeasideGalleryTest, TheSeasideCafeWithTheWaitressAndAPasserBy) {
    Engine::Random::InitState(36);
    AspectRoom* room = ShowAspectStage(AspectType::Social, 1);
    ASSERT_NE(room, nullptr);
    AspectRoomEnvironment* env = room->CurrentEnvironment();
    ASSERT_NE(env, nullptr);
    auto* customers = env->GetComponentInChildren<SeasideCustomerController>();
    auto* waitress = env->GetComponentInChildren<SeasideWaitressController>();
    ASSERT_NE(customers, nullptr);
    ASSERT_NE(waitress, nullptr);
    // A passer-by in the middle of the promenade, the waitress on her way, a ship on the sea.
    bool ready = false;
    // The three conditions are worked out afresh after each step and must hold in the same frame.
    // The loop ends on that frame, so the shot shows all of them together; after 60 seconds
    // without such a frame the test fails.
    for (double t = 0.0; t < 60.0 && !ready; t += kFrame) {
        Step();
        const SimplePathMover* walker = customers->currentMover.Get();
        // The walker is null while nobody is passing by. Within 3 units of x = 0 on either side
        // counts as the middle, so -2.9 is accepted and 3.0 is not.
        ready = walker && std::abs(walker->transform()->position().x) < 3.0f && waitress->mover->isMoving() &&
                SpawnedShips(env) > 0;
    }
    ASSERT_TRUE(ready);
    Engine::Camera& camera = *room->roomCamera()->cam();
    DrawCanvasesThrough(env->sceneObject(), camera);
    auto& shot = Shoot("stage-man-seaside");
    ExpectColourAt(camera, shot, env->transform()->Find("Sea")->position() + Engine::Vector3(-2.5f, 0.7f, -0.15f),
                   Engine::Color(0.22f, 0.52f, 0.8f, 1.0f), "the sea");
    // The waitress was moving when the wait ended, so her body's position is read now, in the
    // frame that was shot, and not before the wait.
    ExpectColourAt(camera, shot, waitress->Waitress()->Find("Body")->position() + Engine::Vector3(0.0f, 0.0f, -0.3f),
                   Engine::Color(0.2f, 0.2f, 0.25f, 1.0f), "the waitress");
    ExpectColourAt(camera, shot, env->transform()->Find("Kiosk")->position() + Engine::Vector3(0.0f, -0.5f, -0.7f),
                   Engine::Color(0.96f, 0.94f, 0.88f, 1.0f), "the kiosk");
}

}  // namespace
