// The gallery page of the man world's living and outdoor stages, each in its room as the game
// scene builds it, after a fixed seed and a few seconds of play.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/scenes/Palette.h"
#include "economy/items/Aspect.h"
#include "economy/storage/SaveWriter.h"
#include "economy/world/Universe.h"
#include "economy/world/World.h"
#include "economy/world/Configuration.h"
#include "economy/world/UniverseController.h"
#include "economy/settings/Settings.h"
#include "platform/core/Camera.h"
#include "platform/math/Random.h"
#include "platform/ui/Canvas.h"
#include "presentation/camera/RoomCamera.h"
#include "presentation/emoji/Emoji.h"
#include "presentation/emoji/EmojiSpawner.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "presentation/rooms/AspectRoom.h"
#include "presentation/rooms/AspectRoomEnvironment.h"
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
        Step();
        TestSupport::ShowOnlyTheRooms();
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

    // An aspect's stage at a visual level, after a few seconds and with a bubble up; the named
    // actors stand out from the backdrop on the picture.
    void ShootStage(AspectType type, int level, const std::string& name, const std::vector<std::string>& actors,
                    double seconds) {
        Engine::Random::InitState(36);
        RoomController* rooms = UniverseController::Current()->visualWorld()->rooms();
        Aspect* aspect = Universe::Instance()->World()->GetAspect(type);
        ASSERT_NE(aspect, nullptr);
        aspect->VisualLevel().SetValue(level);
        AspectRoom* room = nullptr;
        for (AbstractRoom* candidate : rooms->AllRooms()) {
            if (auto* r = dynamic_cast<AspectRoom*>(candidate); r && r->aspectType == type) room = r;
        }
        ASSERT_NE(room, nullptr);
        rooms->ActivateRoom(room);
        AspectRoomEnvironment* env = room->CurrentEnvironment();
        ASSERT_NE(env, nullptr);
        RunSeconds(seconds);
        Engine::Camera& camera = *room->roomCamera()->cam();
        Emoji* bubble = nullptr;
        for (double t = 0.0; t < 15.0 && !bubble; t += kFrame) {
            for (EmojiSpawner* anchor : env->GetComponentsInChildren<EmojiSpawner>()) {
                Emoji* b = anchor->CurrentEmoji.Get();
                if (!b || b->livedTime < 0.4f || b->livedTime > b->life - 0.4f) continue;
                const SDL_Point p = OnShot(camera, b->animRoot->position());
                if (p.x > 60 && p.x < Gallery::kWidth - 60) bubble = b;
            }
            if (!bubble) Step();
        }
        ASSERT_NE(bubble, nullptr) << "a bubble above a head";
        for (auto* canvas : env->GetComponentsInChildren<Engine::UI::Canvas>()) canvas->SetWorldCamera(&camera);
        auto& shot = Shoot(name);
        const SDL_Point b = OnShot(camera, bubble->animRoot->position());
        const SDL_Color card = shot.PixelAt(b.x - 24, b.y);
        EXPECT_TRUE(Gallery::SameColor(card, Sdl(Engine::Color(0.97f, 0.97f, 0.97f, 1.0f)), 20)) << Gallery::Describe(card);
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
