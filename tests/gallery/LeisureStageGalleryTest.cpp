// The gallery page of the man world's living and outdoor stages, each in its room as the game
// scene builds it, after a fixed seed and a few seconds of play.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/scenes/Palette.h"
#include "platform/math/Random.h"
#include "presentation/camera/RoomCamera.h"
#include "presentation/emoji/Emoji.h"
#include "presentation/emoji/EmojiSpawner.h"
#include "presentation/input/InteractiveTapTarget.h"
#include "presentation/rooms/AspectRoom.h"
#include "presentation/rooms/AspectRoomEnvironment.h"
#include "presentation/rooms/LivingRoom.h"
#include "presentation/rooms/LivingRoomEnvironment.h"
#include "stages/man/LivingStage.h"
#include "tests/gallery/StageGalleryFixture.h"

namespace {

using Gallery::Sdl;

class LeisureStageGalleryTest : public Gallery::StageGalleryFixture {
protected:
    // An aspect's stage at a visual level, after a few seconds and with a bubble up; the named
    // actors stand out from the backdrop on the picture.
    void ShootStage(AspectType type, int level, const std::string& name, const std::vector<std::string>& actors,
                    double seconds) {
        Engine::Random::InitState(36);
        AspectRoom* room = ShowAspectStage(type, level);
        ASSERT_NE(room, nullptr);
        AspectRoomEnvironment* env = room->CurrentEnvironment();
        ASSERT_NE(env, nullptr);
        RunSeconds(seconds);
        Engine::Camera& camera = *room->roomCamera()->cam();
        Emoji* bubble = WaitForBubble(env->sceneObject(), camera, 15.0);
        ASSERT_NE(bubble, nullptr) << "a bubble above a head";
        DrawCanvasesThrough(env->sceneObject(), camera);
        Shoot(name);
        ExpectBubbleCard(camera, bubble);
        // The room's own back wall is what the actors stand against.
        const Engine::Color wall = Palette::OfAspect(type);
        for (const std::string& actorName : actors) {
            SCOPED_TRACE(actorName);
            Engine::Transform* actor = env->transform()->Find(actorName);
            ASSERT_NE(actor, nullptr);
            Engine::Transform* body = actor->Find("Body");
            const SDL_Point a = OnShot(camera, body ? body->position() : actor->position());
            EXPECT_GT(InkPixels(SDL_Rect{a.x - 6, a.y - 6, 12, 12}, Sdl(wall)), 100) << "the actor stands out";
        }
    }
};

TEST_F(LeisureStageGalleryTest, ThePark) {
    ShootStage(AspectType::Health, 2, "stage-man-park", {"Dog"}, 9.0);
}

TEST_F(LeisureStageGalleryTest, TheBeach) {
    ShootStage(AspectType::Health, 3, "stage-man-beach", {"Girlfriend", "Guest 1"}, 3.0);
}

TEST_F(LeisureStageGalleryTest, TheCharity) {
    ShootStage(AspectType::Social, 2, "stage-man-charity", {"Money Man"}, 5.0);
}

TEST_F(LeisureStageGalleryTest, TheYacht) {
    ShootStage(AspectType::Social, 3, "stage-man-yacht", {"Boat/Model/Hull/Waitress"}, 3.0);
}

TEST_F(LeisureStageGalleryTest, TheLivingRoomWithTheManLyingOnTheSofaAndASitUpBubble) {
    Engine::Random::InitState(36);
    LivingRoom* living = ShowLivingRoom();
    ASSERT_NE(living, nullptr);
    RunSeconds(2.0);
    LivingRoomEnvironment* env = living->CurrentEnvironment();
    ASSERT_NE(env, nullptr);
    auto* stage = env->GetComponentInChildren<LivingStageController>();
    ASSERT_NE(stage, nullptr);
    ASSERT_EQ(stage->CurrCharState(), CharState::Slack);
    env->transform()->Find("Lying Spot")->GetComponent<InteractiveTapTarget>()->OnTapped();
    EmojiSpawner* situp = stage->situpEmoji.Get();
    ASSERT_NE(situp, nullptr);
    for (int i = 0; i < 120 && !(situp->CurrentEmoji && situp->CurrentEmoji->livedTime > 0.5f); ++i) Step();
    ASSERT_TRUE(situp->CurrentEmoji) << "the sit-up bubble";
    Engine::Camera& camera = *living->roomCamera()->cam();
    DrawCanvasesThrough(env->sceneObject(), camera);
    auto& shot = Shoot("stage-man-living-room");
    ExpectBubbleCard(camera, situp->CurrentEmoji.Get());
    // The piano's case on the right, dark against the wall.
    const SDL_Point piano = OnShot(camera, env->transform()->Find("Piano/Case")->position());
    const SDL_Color pianoColor = shot.PixelAt(piano.x, piano.y);
    EXPECT_LT(pianoColor.r + pianoColor.g + pianoColor.b, 200) << Gallery::Describe(pianoColor);
}

}  // namespace
