// The gallery page of the woman world's leisure stages (beach walk, bar, red carpet): each in its
// Social room as the game scene builds it, after a fixed seed and a few seconds of play; the
// stage's actors must stand out from the room behind them.
#include <gtest/gtest.h>

#include "economy/items/AspectType.h"
#include "platform/core/Camera.h"
#include "platform/math/Random.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "presentation/camera/RoomCamera.h"
#include "presentation/rooms/AspectRoom.h"
#include "presentation/rooms/AspectRoomEnvironment.h"
#include "stages/woman/RedCarpetStage.h"
#include "tests/gallery/StageGalleryFixture.h"

namespace {

class WomanLeisureStageGalleryTest : public Gallery::StageGalleryFixture {
protected:
    void SetUp() override {
        StageGalleryFixture::SetUp();
        SwitchWorld();
    }

    // The Social room showing `level`, after `seconds` of play from a fixed seed.
    AspectRoomEnvironment* PlaySocialLevel(int level, double seconds) {
        Engine::Random::InitState(39);
        room = ShowAspectStage(AspectType::Social, level);
        if (!room) return nullptr;
        RunSeconds(seconds);
        AspectRoomEnvironment* env = room->CurrentEnvironment();
        if (env) DrawCanvasesThrough(env->sceneObject(), *room->roomCamera()->cam());
        return env;
    }

    SDL_Point OnShot(const Engine::Vector3& world) const { return StageGalleryFixture::OnShot(*room->roomCamera()->cam(), world); }

    // Ink around the middle of an actor's body against the colour of the object behind it.
    int InkAround(Engine::Transform* actor, const Engine::Color& behind) const {
        // An illustrated figure is measured at its shirt, a box figure at its body.
        Engine::Transform* body = actor->Find("Body/Clothes");
        if (!body) body = actor->Find("Body");
        const SDL_Point a = OnShot(body ? body->position() : actor->position() + Engine::Vector3(0.0f, 1.2f, 0.0f));
        return InkPixels({a.x - 8, a.y - 8, 16, 16}, Gallery::Sdl(behind));
    }

    static Engine::Color ColourOf(Engine::Transform* env, const char* name) {
        Engine::Transform* object = env->Find(name);
        return object ? object->GetComponent<Engine::Render::MeshRenderer>()->sharedMaterials()[0]->color()
                      : Engine::Color(0.0f, 0.0f, 0.0f, 1.0f);
    }

    AspectRoom* room = nullptr;
};

TEST_F(WomanLeisureStageGalleryTest, TheBar) {
    AspectRoomEnvironment* env = PlaySocialLevel(3, 10.0);
    ASSERT_NE(env, nullptr);
    Engine::Transform* root = env->transform();
    ASSERT_NE(root->Find("Bartender"), nullptr);
    auto& shot = Shoot("stage-woman-bar");
    const Engine::Color wall = ColourOf(root, "Wall");
    EXPECT_GT(InkAround(root->Find("Friend"), wall), 150) << "the friend stands out from the wall";
    EXPECT_GT(InkAround(root->Find("Bartender"), wall), 150) << "the bartender stands out from the wall";
    // The counter across the picture.
    const SDL_Point counter = OnShot(root->Find("Counter")->position());
    const SDL_Color front = shot.PixelAt(counter.x, counter.y);
    EXPECT_TRUE(Gallery::SameColor(front, Gallery::Sdl(ColourOf(root, "Counter")), 40)) << Gallery::Describe(front);
}

TEST_F(WomanLeisureStageGalleryTest, TheBeachWalk) {
    AspectRoomEnvironment* env = PlaySocialLevel(2, 4.0);
    ASSERT_NE(env, nullptr);
    Engine::Transform* root = env->transform();
    Shoot("stage-woman-beach-walk");
    // The sea behind the sand stands out from the room's wall.
    Engine::Transform* sea = root->Find("Sea Modules");
    ASSERT_NE(sea, nullptr);
    ASSERT_GT(sea->childCount(), 0);
    EXPECT_GT(InkAround(sea->GetChild(0), ColourOf(root, "Wall")), 100);
}

TEST_F(WomanLeisureStageGalleryTest, TheRedCarpet) {
    AspectRoomEnvironment* env = PlaySocialLevel(5, 9.0);
    ASSERT_NE(env, nullptr);
    Engine::Transform* root = env->transform();
    auto* stage = env->GetComponentInChildren<RedCarpetStage>();
    ASSERT_NE(stage, nullptr);
    ASSERT_TRUE(stage->CurrentFan) << "a fan at the star a few seconds in";
    auto& shot = Shoot("stage-woman-red-carpet");
    const Engine::Color press = ColourOf(root, "Press Wall");
    const SDL_Point wall = OnShot(root->Find("Press Wall")->position() + Engine::Vector3(-3.5f, 1.6f, 0.0f));
    EXPECT_TRUE(Gallery::SameColor(shot.PixelAt(wall.x, wall.y), Gallery::Sdl(press), 30)) << Gallery::Describe(shot.PixelAt(wall.x, wall.y));
    EXPECT_GT(InkAround(stage->CurrentFan->transform(), press), 150) << "the fan stands out from the press wall";
}

}  // namespace
