// The gallery page of the woman world's work stages: each in its Career room, as the game scene
// builds it, after a fixed seed and a few seconds of play, with an actor and a bubble on the picture.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/items/Aspect.h"
#include "economy/storage/SaveWriter.h"
#include "economy/world/Configuration.h"
#include "economy/world/Universe.h"
#include "economy/world/UniverseController.h"
#include "economy/world/World.h"
#include "platform/core/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/math/Random.h"
#include "presentation/camera/RoomCamera.h"
#include "presentation/emoji/Emoji.h"
#include "presentation/emoji/EmojiSpawner.h"
#include "presentation/rooms/AspectRoom.h"
#include "presentation/rooms/AspectRoomEnvironment.h"
#include "presentation/world/RoomController.h"
#include "presentation/world/VisualWorld.h"
#include "economy/settings/Settings.h"
#include "tests/gallery/Gallery.h"
#include "tests/support/GameSceneStart.h"
#include "ui/main/MainGameTabs.h"

namespace {

using Gallery::Sdl;

class WomanStageGalleryTest : public Gallery::GalleryFixture {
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

    // A bubble fully popped on some anchor of the stage, waited for up to `seconds`.
    // (on the picture: its centre well inside the shot's width).
    Emoji* WaitForBubble(AspectRoomEnvironment* env, const Engine::Camera& camera, double seconds) {
        for (double t = 0.0; t < seconds; t += kFrame) {
            for (EmojiSpawner* anchor : env->GetComponentsInChildren<EmojiSpawner>()) {
                Emoji* bubble = anchor->CurrentEmoji.Get();
                if (!bubble || bubble->livedTime < 0.4f || bubble->livedTime > bubble->life - 0.4f) continue;
                const SDL_Point p = OnShot(camera, bubble->animRoot->position());
                if (p.x > 60 && p.x < Gallery::kWidth - 60) return bubble;
            }
            Step();
        }
        return nullptr;
    }

    struct Stage {
        AspectType aspect;
        int level;
        const char* shot;
        const char* actor;  // an actor of the stage, found by name below the environment
    };

    void ShootStages(const std::vector<Stage>& stages) {
        UniverseController* controller = UniverseController::Current();
        ASSERT_NE(controller, nullptr);
        RoomController* rooms = controller->visualWorld()->rooms();
        Vesk::World& world = *Universe::Instance()->World();
        for (const Stage& stage : stages) {
            SCOPED_TRACE(stage.shot);
            Engine::Random::InitState(35);
            Aspect* aspect = world.GetAspect(stage.aspect);
            ASSERT_NE(aspect, nullptr);
            aspect->VisualLevel().SetValue(stage.level);
            AspectRoom* room = nullptr;
            for (AbstractRoom* candidate : rooms->AllRooms()) {
                if (auto* r = dynamic_cast<AspectRoom*>(candidate); r && r->aspectType == stage.aspect) room = r;
            }
            ASSERT_NE(room, nullptr);
            rooms->ActivateRoom(room);
            AspectRoomEnvironment* env = room->CurrentEnvironment();
            ASSERT_NE(env, nullptr);
            RunSeconds(4.0);
            Engine::Camera& camera = *room->roomCamera()->cam();
            Emoji* bubble = WaitForBubble(env, camera, 12.0);
            ASSERT_NE(bubble, nullptr) << "a bubble above a head";
            // World-space canvases are drawn through their world camera, else the main camera; the
            // scene tags no main camera, so the shot names the room's camera for the stage's
            // canvases (bubbles, wall screens).
            for (auto* canvas : env->GetComponentsInChildren<Engine::UI::Canvas>()) canvas->SetWorldCamera(&camera);
            auto& shot = Shoot(stage.shot);
            const SDL_Point b = OnShot(camera, bubble->animRoot->position());
            // The bubble's light card beside its picture.
            const SDL_Color card = shot.PixelAt(b.x - 24, b.y);
            EXPECT_TRUE(Gallery::SameColor(card, Sdl(Engine::Color(0.97f, 0.97f, 0.97f, 1.0f)), 20)) << Gallery::Describe(card);
            Engine::Transform* actor = env->transform()->Find(stage.actor);
            ASSERT_NE(actor, nullptr) << stage.actor;
            Engine::Transform* body = actor->Find("Body");
            const Engine::Vector3 bodyAt = body ? body->position() : actor->position() + Engine::Vector3(0.0f, 1.5f, 0.0f);
            const SDL_Point a = OnShot(camera, bodyAt);
            const Engine::Color wall = env->transform()->Find("Wall")->GetComponent<Engine::Render::MeshRenderer>()->sharedMaterials()[0]->color();
            const SDL_Rect aroundActor{a.x - 8, a.y - 8, 16, 16};
            EXPECT_GT(InkPixels(aroundActor, Sdl(wall)), 150) << "the actor's body stands out from the wall";
        }
    }
};

TEST_F(WomanStageGalleryTest, TheWomanWorldsWorkStages) {
    UniverseController::Current()->SwitchWorld();
    Step();
    TestSupport::ShowOnlyTheRooms();  // the new world's screen comes back with it
    ShootStages({{AspectType::Career, 2, "stage-woman-supermarket", "Shelf Worker"},
                 {AspectType::Career, 3, "stage-woman-jewellery", "Assistant"},
                 {AspectType::Career, 4, "stage-woman-fashion-store", "Checkout Assistant"},
                 {AspectType::Career, 5, "stage-woman-designer", "Avatar"}});
}

}  // namespace

namespace {

TEST_F(WomanStageGalleryTest, TheWomanWorldsOfficeStages) {
    UniverseController::Current()->SwitchWorld();
    Step();
    TestSupport::ShowOnlyTheRooms();
    ShootStages({{AspectType::Career, 6, "stage-woman-fashion-manager", "Designer 1"},
                 {AspectType::Career, 9, "stage-woman-ceo", "Avatar"}});
}

}  // namespace
