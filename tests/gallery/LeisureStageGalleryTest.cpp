// The gallery page of the man world's living and outdoor stages, each in its room as the game
// scene builds it, after a fixed seed and a few seconds of play.
#include <gtest/gtest.h>

#include <string>

#include "economy/storage/SaveWriter.h"
#include "economy/world/Configuration.h"
#include "economy/world/UniverseController.h"
#include "economy/settings/Settings.h"
#include "platform/core/Camera.h"
#include "platform/math/Random.h"
#include "platform/ui/Canvas.h"
#include "presentation/camera/RoomCamera.h"
#include "presentation/emoji/Emoji.h"
#include "presentation/emoji/EmojiSpawner.h"
#include "presentation/rooms/LivingRoom.h"
#include "presentation/rooms/LivingRoomEnvironment.h"
#include "presentation/world/RoomController.h"
#include "presentation/world/VisualWorld.h"
#include "stages/man/LivingStage.h"
#include "tests/gallery/Gallery.h"
#include "tests/support/GameSceneStart.h"
#include "ui/main/MainGameTabs.h"

namespace {

using Gallery::Sdl;

class LeisureStageGalleryTest : public Gallery::GalleryFixture {
protected:
    void SetUp() override {
        GalleryFixture::SetUp();
        MainGameTabs::ResetForTests();
        TestSupport::StartGameSceneWithoutLauncher();
    }
    void TearDown() override {
        SaveWriter::Instance().Wait();
        static_cast<void>(SaveWriter::Instance().TakeResults());
        UniverseController::ResetForTests();
        Configuration::ResetForTests();
        Vesk::Settings::ResetForTests();
        GalleryFixture::TearDown();
    }

    static SDL_Point OnShot(const Engine::Camera& camera, const Engine::Vector3& world) {
        const Engine::Vector3 p = camera.WorldToScreenPoint(world);
        return {static_cast<int>(p.x), Gallery::kHeight - static_cast<int>(p.y)};
    }
};

TEST_F(LeisureStageGalleryTest, TheLivingRoomWithTheManLyingOnTheSofaAndASitUpBubble) {
    Engine::Random::InitState(36);
    RoomController* rooms = UniverseController::Current()->visualWorld()->rooms();
    LivingRoom* living = rooms->livingRoom.Get();
    ASSERT_NE(living, nullptr);
    rooms->ActivateRoom(living);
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
    for (auto* canvas : env->GetComponentsInChildren<Engine::UI::Canvas>()) canvas->SetWorldCamera(&camera);
    auto& shot = Shoot("stage-man-living-room");
    const SDL_Point b = OnShot(camera, situp->CurrentEmoji->animRoot->position());
    const SDL_Color card = shot.PixelAt(b.x - 24, b.y);
    EXPECT_TRUE(Gallery::SameColor(card, Sdl(Engine::Color(0.97f, 0.97f, 0.97f, 1.0f)), 20)) << Gallery::Describe(card);
    // The piano's case on the right, dark against the wall.
    const SDL_Point piano = OnShot(camera, env->transform()->Find("Piano/Case")->position());
    const SDL_Color pianoColor = shot.PixelAt(piano.x, piano.y);
    EXPECT_LT(pianoColor.r + pianoColor.g + pianoColor.b, 200) << Gallery::Describe(pianoColor);
}

}  // namespace
