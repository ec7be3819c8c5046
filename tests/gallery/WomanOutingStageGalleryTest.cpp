// The gallery pictures of the woman world's pool and shopping street, in their rooms as the game
// scene builds them, with a fixed seed a few seconds in: the pool while she swims (the room's
// speed at exactly 2), the street while the group goes from shop to shop.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "economy/items/Aspect.h"
#include "platform/core/Camera.h"
#include "platform/math/Random.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "presentation/camera/RoomCamera.h"
#include "presentation/rooms/AspectRoom.h"
#include "presentation/rooms/AspectRoomEnvironment.h"
#include "presentation/speedup/RoomSpeedUpListener.h"
#include "stages/woman/ShoppingTrip.h"
#include "stages/woman/WomanPoolStage.h"
#include "tests/gallery/Gallery.h"
#include "tests/gallery/StageGalleryFixture.h"

namespace {

class WomanOutingStageGalleryTest : public Gallery::StageGalleryFixture {
protected:
    void SetUp() override {
        StageGalleryFixture::SetUp();
        SwitchWorld();
        Engine::Random::InitState(39);
    }

    static Engine::Color ColourOf(Engine::Transform* root, const std::string& name) {
        Engine::Transform* found = root->Find(name);
        auto* renderer = found ? found->GetComponent<Engine::Render::MeshRenderer>() : nullptr;
        return renderer ? renderer->sharedMaterials()[0]->color() : Engine::Color(1.0f, 0.0f, 1.0f, 1.0f);
    }

    // A figure stands out from the backdrop around its chest, and lies inside the picture.
    void ExpectFigure(const Engine::Camera& camera, Engine::Transform* figure, SDL_Color backdrop) {
        const SDL_Point at = OnShot(camera, figure->position() + Engine::Vector3(0.0f, 1.3f, 0.0f));
        EXPECT_GT(at.x, 20);
        EXPECT_LT(at.x, Gallery::kWidth - 20);
        EXPECT_GT(InkPixels({at.x - 8, at.y - 8, 16, 16}, backdrop), 120) << figure->name();
    }
};

TEST_F(WomanOutingStageGalleryTest, ThePoolWhileSheSwimsLaps) {
    AspectRoom* room = ShowAspectStage(AspectType::Health, 4);
    ASSERT_NE(room, nullptr);
    AspectRoomEnvironment* env = room->CurrentEnvironment();
    ASSERT_NE(env, nullptr);
    auto* woman = env->GetComponentInChildren<WomanPoolMainCharacter>();
    ASSERT_NE(woman, nullptr);
    RunSeconds(1.0);
    // The room's boosted speed, exactly 2: she walks to the edge, jumps and swims.
    woman->StageController->GetComponent<RoomSpeedUpListener>()->ForceSpeed(2.0f);
    ASSERT_TRUE(woman->IsSwimming);
    for (double t = 0.0; t < 15.0 && !woman->IsInPool; t += kFrame) Step();
    ASSERT_TRUE(woman->IsInPool) << "she surfaced and finished a lap";
    RunSeconds(0.8);
    Engine::Camera& camera = *room->roomCamera()->cam();
    auto& shot = Shoot("stage-woman-pool");
    const SDL_Color backdrop = Gallery::Sdl(ColourOf(env->transform(), "Wall"));
    const SDL_Point water = OnShot(camera, env->transform()->Find("Water")->position());
    EXPECT_TRUE(Gallery::SameColor(shot.PixelAt(water.x, water.y), Gallery::Sdl(ColourOf(env->transform(), "Water")), 40))
        << Gallery::Describe(shot.PixelAt(water.x, water.y));
    ExpectFigure(camera, env->transform()->Find("Friend"), backdrop);
}

TEST_F(WomanOutingStageGalleryTest, TheShoppingStreetWithTheGroupOnItsWay) {
    AspectRoom* room = ShowAspectStage(AspectType::Social, 4);
    ASSERT_NE(room, nullptr);
    AspectRoomEnvironment* env = room->CurrentEnvironment();
    ASSERT_NE(env, nullptr);
    auto* shopper = env->GetComponentInChildren<ShoppingMain>();
    ASSERT_NE(shopper, nullptr);
    for (double t = 0.0; t < 20.0 && shopper->CurrentCycleState != ShoppingMain::CycleState::Shopping; t += kFrame) Step();
    ASSERT_EQ(shopper->CurrentCycleState, ShoppingMain::CycleState::Shopping) << "the group gathered";
    RunSeconds(2.0);
    Engine::Camera& camera = *room->roomCamera()->cam();
    Shoot("stage-woman-shopping");
    const SDL_Color backdrop = Gallery::Sdl(ColourOf(env->transform(), "Wall"));
    for (const auto& side : shopper->Sides) {
        ASSERT_TRUE(side && side->Avatar);
        ExpectFigure(camera, side->transform(), backdrop);
    }
    ExpectFigure(camera, shopper->transform(), backdrop);
}

}  // namespace
