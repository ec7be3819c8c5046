// The gallery page of the woman world's living and character stages, each in its room as the
// game scene builds it, after a fixed seed and a few seconds of play, with the player's figure and
// a bubble on the picture.
#include <gtest/gtest.h>

#include <string>

#include "economy/items/LivingEnv.h"
#include "economy/items/LivingItem.h"
#include "economy/items/LivingLife.h"
#include "economy/world/Universe.h"
#include "economy/world/UniverseController.h"
#include "economy/world/World.h"
#include "platform/assets/Resources.h"
#include "platform/math/Random.h"
#include "presentation/camera/RoomCamera.h"
#include "presentation/emoji/Emoji.h"
#include "presentation/rooms/LivingRoom.h"
#include "presentation/rooms/LivingRoomEnvironment.h"
#include "stages/woman/PenthouseStage.h"
#include "stages/woman/WomanLiving1Stage.h"
#include "tests/gallery/StageGalleryFixture.h"

namespace {

using Gallery::Sdl;

class WomanLivingStageGalleryTest : public Gallery::StageGalleryFixture {
protected:
    void SetUp() override {
        StageGalleryFixture::SetUp();
        // Not SwitchWorld(): the new world's main screen stays up over the room, as these
        // pictures have always been shot.
        UniverseController::Current()->SwitchWorld();
        Step();
    }

    // The shot, with the bubble's light card and the figure's body standing out.
    void ShootWithBubble(Engine::SceneObject* env, Engine::Camera& camera, const std::string& name,
                         Engine::Transform* figure) {
        Emoji* bubble = WaitForBubble(env, camera, 12.0);
        ASSERT_NE(bubble, nullptr) << "a bubble above a head";
        DrawCanvasesThrough(env, camera);
        Shoot(name);
        ExpectBubbleCard(camera, bubble);
        ASSERT_NE(figure, nullptr);
        const SDL_Point a = OnShot(camera, figure->position() + Engine::Vector3(0.0f, 1.5f, 0.0f));
        const SDL_Rect around{a.x - 8, a.y - 8, 16, 16};
        EXPECT_GT(InkPixels(around, Sdl(Engine::Color(0.55f, 0.75f, 0.92f, 1.0f))), 150) << "the figure stands out";
    }
};

TEST_F(WomanLivingStageGalleryTest, TheLivingRoomWithItsPastimesAndTheCat) {
    Engine::Random::InitState(38);
    for (const char* item : {"Woman/Living/LivingRoom/Bookshelf", "Woman/Living/LivingRoom/MusicStand"}) {
        auto* living = Engine::Resources::Load<LivingItem>(item);
        ASSERT_NE(living, nullptr) << item;
        living->Select(true, true);
    }
    LivingRoom* room = ShowLivingRoom();
    ASSERT_NE(room, nullptr);
    LivingRoomEnvironment* env = room->CurrentEnvironment();
    ASSERT_NE(env, nullptr);
    auto* stage = env->GetComponentInChildren<WomanLiving1Stage>();
    ASSERT_NE(stage, nullptr);
    RunSeconds(4.0);
    ASSERT_NE(env->GetComponentInChildren<WomanLiving1Cat2>(), nullptr);
    ShootWithBubble(env->sceneObject(), *room->roomCamera()->cam(), "stage-woman-living-room", stage->woman->transform());
}

TEST_F(WomanLivingStageGalleryTest, ThePenthouseWithItsFurnitureBought) {
    Engine::Random::InitState(38);
    Vesk::World& world = *Universe::Instance()->World();
    LivingLife* life = world.LivingLife();
    ASSERT_NE(life, nullptr);
    auto* penthouse = Engine::Resources::Load<LivingEnv>("Woman/Living/Penthouse");
    ASSERT_NE(penthouse, nullptr);
    for (const auto& item : penthouse->items) {
        item->SetCurrentLevel(1);
        item->Select(true, true);
    }
    life->SwitchEnv(penthouse);
    LivingRoom* room = ShowLivingRoom();
    ASSERT_NE(room, nullptr);
    LivingRoomEnvironment* env = room->CurrentEnvironment();
    ASSERT_NE(env, nullptr);
    auto* stage = env->GetComponentInChildren<PenthouseMainCharacterController>();
    ASSERT_NE(stage, nullptr);
    // Until she has left the book for another pastime and arrived there.
    bool arrived = false;
    for (double t = 0.0; t < 90.0 && !arrived; t += kFrame) {
        Step();
        arrived = stage->CurrentState != PenthouseMainCharacterController::State::Book && !stage->mover->isMoving();
    }
    ASSERT_TRUE(arrived);
    ShootWithBubble(env->sceneObject(), *room->roomCamera()->cam(), "stage-woman-penthouse", stage->mover->transform());
}

}  // namespace
