/*
 * Starts the game scene with only its rooms showing and turns a list of stages into pictures that
 * are checked pixel by pixel. ShootStages drives the work: it fixes the random seed, has
 * ShowAspectStage set the level and activate the room, lets WaitForBubble step frames until an
 * emoji is well placed, then shoots and samples colours at projected world points. The helpers
 * reach the rooms through the current universe, so the scene must be started first.
 * ExpectBubbleCard reads the last shot, so it must follow Shoot with no frame stepped in between.
 */
#include "tests/gallery/StageGalleryFixture.h"

#include <gtest/gtest.h>

#include "economy/items/Aspect.h"
#include "economy/settings/Settings.h"
#include "economy/storage/SaveWriter.h"
#include "economy/world/Configuration.h"
#include "economy/world/Universe.h"
#include "economy/world/UniverseController.h"
#include "economy/world/World.h"
#include "platform/math/Random.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Canvas.h"
#include "presentation/camera/RoomCamera.h"
#include "presentation/emoji/Emoji.h"
#include "presentation/emoji/EmojiSpawner.h"
#include "presentation/rooms/AspectRoom.h"
#include "presentation/rooms/AspectRoomEnvironment.h"
#include "presentation/rooms/LivingRoom.h"
#include "presentation/world/RoomController.h"
#include "presentation/world/VisualWorld.h"
#include "tests/support/GameSceneStart.h"
#include "ui/main/MainGameTabs.h"

namespace Gallery {

namespace {

// The rooms are looked up on each call and not kept, so after SwitchWorld the helpers work on the
// rooms of the universe that is then current.
RoomController* Rooms() { return UniverseController::Current()->visualWorld()->rooms(); }

}  // namespace

void StageGalleryFixture::SetUp() {
    GalleryFixture::SetUp();
    TestSupport::StartGameSceneWithoutLauncher();
    Step();
    TestSupport::ShowOnlyTheRooms();
}

void StageGalleryFixture::TearDown() {
    TestSupport::EndGameScene();
    GalleryFixture::TearDown();
}

void StageGalleryFixture::SwitchWorld() {
    UniverseController::Current()->SwitchWorld();
    Step();
    TestSupport::ShowOnlyTheRooms();  // the new world's screen comes back with it
}

// Screen points have their origin at the bottom left and SDL pixels at the top left, so y is
// flipped: a point 100 above the bottom lands on row kHeight - 100. The result is not clamped and
// may lie outside the picture.
SDL_Point StageGalleryFixture::OnShot(const Engine::Camera& camera, const Engine::Vector3& world) {
    const Engine::Vector3 p = camera.WorldToScreenPoint(world);
    return {static_cast<int>(p.x), kHeight - static_cast<int>(p.y)};
}

AspectRoom* StageGalleryFixture::ShowAspectStage(AspectType type, int level) {
    Aspect* aspect = Universe::Instance()->World()->GetAspect(type);
    EXPECT_NE(aspect, nullptr);
    // EXPECT records the failure but carries on, and ASSERT cannot be used in a function that
    // returns a value, so the null case needs its own return.
    if (!aspect) return nullptr;
    // The level is set before the room is activated, so the environment that the caller then asks
    // for belongs to this level. Stages of one aspect, such as Career 1 to 4, share a room and
    // differ only here.
    aspect->VisualLevel().SetValue(level);
    AspectRoom* room = nullptr;
    for (AbstractRoom* candidate : Rooms()->AllRooms()) {
        if (auto* r = dynamic_cast<AspectRoom*>(candidate); r && r->aspectType == type) room = r;
    }
    EXPECT_NE(room, nullptr);
    if (room) Rooms()->ActivateRoom(room);
    return room;
}

LivingRoom* StageGalleryFixture::ShowLivingRoom() {
    LivingRoom* living = nullptr;
    for (AbstractRoom* candidate : Rooms()->AllRooms()) {
        if (auto* r = dynamic_cast<LivingRoom*>(candidate)) living = r;
    }
    EXPECT_NE(living, nullptr);
    if (living) Rooms()->ActivateRoom(living);
    return living;
}

Emoji* StageGalleryFixture::WaitForBubble(Engine::SceneObject* env, const Engine::Camera& camera, double seconds) {
    for (double t = 0.0; t < seconds; t += kFrame) {
        for (EmojiSpawner* anchor : env->GetComponentsInChildren<EmojiSpawner>()) {
            Emoji* bubble = anchor->CurrentEmoji.Get();
            // A bubble counts only from 0.4 seconds after its start until 0.4 seconds before its
            // end, clear of its popping in and out. One that lives 3 seconds is taken between 0.4
            // and 2.6; one that lives under 0.8 seconds is never taken.
            if (!bubble || bubble->livedTime < 0.4f || bubble->livedTime > bubble->life - 0.4f) continue;
            const SDL_Point p = OnShot(camera, bubble->animRoot->position());
            if (p.x > 60 && p.x < kWidth - 60) return bubble;
        }
        Step();
    }
    return nullptr;
}

void StageGalleryFixture::DrawCanvasesThrough(Engine::SceneObject* env, Engine::Camera& camera) {
    for (auto* canvas : env->GetComponentsInChildren<Engine::UI::Canvas>()) canvas->SetWorldCamera(&camera);
}

void StageGalleryFixture::ExpectBubbleCard(const Engine::Camera& camera, Emoji* bubble) const {
    ASSERT_NE(shot_, nullptr);
    const SDL_Point b = OnShot(camera, bubble->animRoot->position());
    // The sample lies 24 pixels left of the bubble's centre, beside the emoji, where the
    // near-white card (about 247 in each channel) should show.
    const SDL_Color card = shot_->PixelAt(b.x - 24, b.y);
    EXPECT_TRUE(SameColor(card, Sdl(Engine::Color(0.97f, 0.97f, 0.97f, 1.0f)), 20)) << Describe(card);
}

void StageGalleryFixture::ShootStages(const std::vector<Stage>& stages, Canvases canvases) {
    ASSERT_NE(UniverseController::Current(), nullptr);
    for (const Stage& stage : stages) {
        SCOPED_TRACE(stage.shot);
        // The seed is set again for every stage, so a picture does not depend on how many random
        // numbers the stages before it drew.
        Engine::Random::InitState(35);
        AspectRoom* room = ShowAspectStage(stage.aspect, stage.level);
        ASSERT_NE(room, nullptr);
        AspectRoomEnvironment* env = room->CurrentEnvironment();
        ASSERT_NE(env, nullptr);
        RunSeconds(4.0);
        Engine::Camera& camera = *room->roomCamera()->cam();
        Emoji* bubble = WaitForBubble(env->sceneObject(), camera, 12.0);
        ASSERT_NE(bubble, nullptr) << "a bubble above a head";
        if (canvases == Canvases::ThroughTheRoomCamera) DrawCanvasesThrough(env->sceneObject(), camera);
        Shoot(stage.shot);
        ExpectBubbleCard(camera, bubble);
        Engine::Transform* actor = env->transform()->Find(stage.actor);
        ASSERT_NE(actor, nullptr) << stage.actor;
        Engine::Transform* body = actor->Find("Body");
        // An actor without a "Body" child is sampled 1.5 units above its own origin instead, so
        // that the point is not at its feet.
        const Engine::Vector3 bodyAt = body ? body->position() : actor->position() + Engine::Vector3(0.0f, 1.5f, 0.0f);
        const SDL_Point a = OnShot(camera, bodyAt);
        const Engine::Color wall = env->transform()->Find("Wall")->GetComponent<Engine::Render::MeshRenderer>()->sharedMaterials()[0]->color();
        // The square holds 16 x 16 = 256 pixels, of which more than 150 must differ from the
        // wall's colour.
        const SDL_Rect aroundActor{a.x - 8, a.y - 8, 16, 16};
        EXPECT_GT(InkPixels(aroundActor, Sdl(wall)), 150) << "the actor's body stands out from the wall";
    }
}

}  // namespace Gallery
