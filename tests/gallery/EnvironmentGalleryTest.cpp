// The gallery page of the rooms' environments: the Career room of each world at visual levels
// 0, 1 and 2 (the empty stage, then the first two stages with their walkers), the living room with
// its default sofa and with a chosen one, and a bubble over a talking actor.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>

#include "content/scenes/Palette.h"
#include "economy/items/Aspect.h"
#include "economy/items/LivingItem.h"
#include "economy/items/LivingLife.h"
#include "economy/settings/Settings.h"
#include "economy/storage/SaveWriter.h"
#include "economy/world/Configuration.h"
#include "economy/world/Universe.h"
#include "economy/world/UniverseController.h"
#include "economy/world/World.h"
#include "presentation/camera/RoomCamera.h"
#include "presentation/emoji/Emoji.h"
#include "presentation/emoji/EmojiSpawner.h"
#include "presentation/rooms/AspectRoom.h"
#include "presentation/rooms/AspectRoomEnvironment.h"
#include "presentation/rooms/LivingRoom.h"
#include "presentation/rooms/LivingRoomEnvironment.h"
#include "presentation/world/RoomController.h"
#include "presentation/world/VisualWorld.h"
#include "tests/gallery/Gallery.h"
#include "tests/support/GameSceneStart.h"
#include "ui/main/MainGameTabs.h"

namespace {

using Gallery::SameColor;
using Gallery::Sdl;

class EnvironmentGalleryTest : public Gallery::GalleryFixture {
protected:
    void SetUp() override {
        GalleryFixture::SetUp();
        TestSupport::StartGameSceneWithoutLauncher();
        Step();
        TestSupport::ShowOnlyTheRooms();
        controller = UniverseController::Current();
        ASSERT_NE(controller, nullptr);
        rooms = controller->visualWorld()->rooms();
    }
    void TearDown() override {
        TestSupport::EndGameScene();
        GalleryFixture::TearDown();
    }

    static SDL_Point OnShot(const Engine::Camera& camera, const Engine::Vector3& world) {
        const Engine::Vector3 p = camera.WorldToScreenPoint(world);
        return {static_cast<int>(p.x), Gallery::kHeight - static_cast<int>(p.y)};
    }

    UniverseController* controller = nullptr;
    RoomController* rooms = nullptr;
};

TEST_F(EnvironmentGalleryTest, CareerRoomAtTheFirstVisualLevels) {
    for (const char* worldName : {"man", "woman"}) {
        Vesk::World& world = *Universe::Instance()->World();
        SCOPED_TRACE(worldName);
        AspectRoom* career = rooms->aspectRooms.at(1).Get();
        rooms->ActivateRoom(career);
        // By instance id: a replaced stage is freed, and its successor may take its address.
        std::optional<Engine::InstanceId> previous;
        for (int level = 0; level <= 2; ++level) {
            world.AspectCareer()->VisualLevel().SetValue(level);
            RunSeconds(level == 0 ? 0.5 : 2.5);  // the camera's glide, the actors on their way
            auto& shot = Shoot(std::string("environment-") + worldName + "-career-level-" + std::to_string(level));
            AspectRoomEnvironment* env = career->CurrentEnvironment();
            ASSERT_NE(env, nullptr);
            EXPECT_NE(std::optional<Engine::InstanceId>(env->GetInstanceID()), previous) << "each visual level brings its own stage";
            previous = env->GetInstanceID();
            if (level > 0) continue;  // stages of their own replace the first levels' stand-ins
            const Engine::Camera& camera = *career->roomCamera()->cam();
            // The first scene: its illustration over the wall, and no placeholder sign.
            EXPECT_EQ(env->transform()->Find("Sign"), nullptr);
            Engine::Transform* scene = env->transform()->Find("Scene");
            ASSERT_NE(scene, nullptr);
            const SDL_Point at = OnShot(camera, scene->position());
            EXPECT_GT(InkPixels({at.x - 60, at.y - 20, 120, 40}, shot.PixelAt(8, at.y - 60)), 800) << "the desk is drawn";
        }
        controller->SwitchWorld();
        Step();
        TestSupport::ShowOnlyTheRooms();  // the new world's screen comes back with it
    }
}

TEST_F(EnvironmentGalleryTest, LivingRoomWithItsDefaultAndAChosenSofa) {
    LivingRoom* living = rooms->livingRoom.Get();
    rooms->ActivateRoom(living);
    RunSeconds(0.5);
    LivingRoomEnvironment* env = living->CurrentEnvironment();
    ASSERT_NE(env, nullptr);
    LivingRoomObject* standIn = nullptr;
    LivingItem* chosen = nullptr;
    for (LivingRoomObject* object : env->RoomObjects()) {
        if (!object->item && object->defaultItemGroup == LivingItemGroup::Sofa) standIn = object;
        if (object->item && object->item->itemGroup == LivingItemGroup::Sofa) chosen = object->item.Get();
    }
    ASSERT_NE(standIn, nullptr);
    ASSERT_NE(chosen, nullptr);
    for (const auto& item : living->LivingLife()->SortedItems()) {
        if (item && item->itemGroup == LivingItemGroup::Sofa) item->Select(false, false);
    }
    const Engine::Camera& camera = *living->roomCamera()->cam();
    Engine::Transform* shape = standIn->transform()->Find("Shape");
    const SDL_Point p = OnShot(camera, shape->position() + Engine::Vector3(0.0f, 0.0f, -1.0f));
    auto& first = Shoot("environment-living-default-sofa");
    EXPECT_TRUE(SameColor(first.PixelAt(p.x, p.y), {153, 148, 140, 255}, 12)) << Gallery::Describe(first.PixelAt(p.x, p.y));
    chosen->Select(true, true);
    RunSeconds(0.6);  // its appearance pop
    auto& second = Shoot("environment-living-chosen-sofa");
    EXPECT_FALSE(SameColor(second.PixelAt(p.x, p.y), {153, 148, 140, 255}, 12)) << "another sofa stands there now";
}

TEST_F(EnvironmentGalleryTest, ABubbleOverATalkingActor) {
    Vesk::World& world = *Universe::Instance()->World();
    AspectRoom* career = rooms->aspectRooms.at(1).Get();
    rooms->ActivateRoom(career);
    world.AspectCareer()->VisualLevel().SetValue(1);
    RunSeconds(1.0);
    AspectRoomEnvironment* env = career->CurrentEnvironment();
    ASSERT_NE(env, nullptr);
    EmojiSpawner* anchor = env->GetComponentInChildren<EmojiSpawner>();
    ASSERT_NE(anchor, nullptr);
    Emoji* bubble = anchor->Spawn(true, 0);
    ASSERT_NE(bubble, nullptr);
    RunSeconds(0.5);  // popped in
    auto& shot = Shoot("environment-bubble");
    const Engine::Camera& camera = *career->roomCamera()->cam();
    const SDL_Point at = OnShot(camera, bubble->animRoot->position());
    // The bubble's light card beside its picture, and the picture's glyph on the card.
    const SDL_Color card = shot.PixelAt(at.x - 24, at.y);
    EXPECT_TRUE(SameColor(card, Sdl(Engine::Color(0.97f, 0.97f, 0.97f, 1.0f)), 20)) << Gallery::Describe(card);
    EXPECT_GT(InkPixels({at.x - 12, at.y - 12, 24, 24}, Sdl(Engine::Color(0.97f, 0.97f, 0.97f, 1.0f))), 20) << "the picture's glyph";
}

}  // namespace
