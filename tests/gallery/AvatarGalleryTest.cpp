// The gallery page of the avatar: the avatar of each world in its Career room, first as a new
// player sees it (white skin, the room's default clothes, the first progress hair), then in a
// bought look (black skin, a bought suit, a hair style and sunglasses).
#include <gtest/gtest.h>

#include <string>

#include "content/scenes/AvatarBuilder.h"
#include "economy/settings/Settings.h"
#include "economy/storage/SaveWriter.h"
#include "economy/world/Configuration.h"
#include "economy/world/Universe.h"
#include "economy/world/UniverseController.h"
#include "economy/world/World.h"
#include "presentation/avatar/PlayerAppearanceResource.h"
#include "presentation/avatar/PlayerAvatar.h"
#include "presentation/camera/RoomCamera.h"
#include "presentation/custom/Customization.h"
#include "presentation/rooms/AspectRoom.h"
#include "presentation/world/RoomController.h"
#include "presentation/world/VisualWorld.h"
#include "tests/gallery/Gallery.h"
#include "tests/support/GameSceneStart.h"
#include "ui/main/MainGameTabs.h"
#include "ui/main/UIViewsController.h"
#include "ui/tutorial/TutorialUI.h"

namespace {

using Gallery::SameColor;
using Gallery::Sdl;

class AvatarGalleryTest : public Gallery::GalleryFixture {
protected:
    void SetUp() override {
        GalleryFixture::SetUp();
        // A player past the first tutorial hint, which would move to the Health room.
        TutorialUI::SetStepDone(TutorialUI::TutorialStep::UnlockSquat, true);
        TestSupport::StartGameSceneWithoutLauncher();
    }
    void TearDown() override {
        TestSupport::EndGameScene();
        GalleryFixture::TearDown();
    }

    static SDL_Point OnShot(const Engine::Camera& camera, const Engine::Vector3& world) {
        const Engine::Vector3 p = camera.WorldToScreenPoint(world);
        return {static_cast<int>(p.x), Gallery::kHeight - static_cast<int>(p.y)};
    }

    // The avatar's own point (x, y above its feet) on the shot.
    static SDL_Point AvatarPoint(const Engine::Camera& camera, PlayerAvatar& avatar, float x, float y) {
        return OnShot(camera, avatar.transform()->TransformPoint({x, y, 0.0f}));
    }
};

TEST_F(AvatarGalleryTest, TheAvatarOfEachWorldInItsDefaultAndInABoughtLook) {
    UniverseController* controller = UniverseController::Current();
    ASSERT_NE(controller, nullptr);
    RoomController* rooms = controller->visualWorld()->rooms();
    AbstractRoom* career = rooms->aspectRooms.at(1).Get();
    // The avatar is the subject: the first start's question and the main screen over the room
    // (whose panel raises the room in the view) are put away for these shots.
    Step();
    TestSupport::CloseStartPopups();
    controller->uiViewsController()->sceneObject()->SetActive(false);
    MainGameTabs::DesiredCamBottomY().SetValue(0.0f);
    for (const char* worldName : {"man", "woman"}) {
        Vesk::World& world = *Universe::Instance()->World();
        SCOPED_TRACE(world.dataName);
        PlayerAppearanceResource* appearance = world.PlayerAppearanceResource();
        ASSERT_NE(appearance, nullptr);
        world.PersistentData()->SetSkinColor(SkinColor::White);
        rooms->ActivateRoom(career);
        RunSeconds(0.5);  // past the camera's refresh hold
        const auto shown = career->GetComponentsInChildren<PlayerAvatar>(false);
        ASSERT_EQ(shown.size(), 1u);
        PlayerAvatar& avatar = *shown.front();
        const Engine::Camera& camera = *career->roomCamera()->cam();
        const Engine::Color white = appearance->GetSkinMaterial(SkinColor::White)->color();
        const Engine::Color black = appearance->GetSkinMaterial(SkinColor::Black)->color();

        // The rooms are seen without the popups the game opened meanwhile (the start's skin
        // colour, a stage's congratulation), which would dim them.
        TestSupport::CloseStartPopups();
        auto& plain = Shoot(std::string("avatar-") + worldName + "-default");
        const SDL_Point hand = AvatarPoint(camera, avatar, -0.76f, 2.0f);
        const SDL_Point torso = AvatarPoint(camera, avatar, 0.0f, 2.6f);
        EXPECT_TRUE(SameColor(plain.PixelAt(hand.x, hand.y), Sdl(white))) << Gallery::Describe(plain.PixelAt(hand.x, hand.y));
        EXPECT_TRUE(SameColor(plain.PixelAt(torso.x, torso.y), Sdl(AvatarBuilder::ClothesColour(RoomType::Career, 0))))
            << Gallery::Describe(plain.PixelAt(torso.x, torso.y));

        // The bought look.
        CustomizationManager* suits = appearance->GetClothesCustomization(RoomType::Career);
        for (Customization* item : {suits->customizations.at(2).Get(), appearance->customHairs->customizations.at(2).Get(),
                                    appearance->customAccessories->customizations.at(1).Get()}) {
            item->SetIsBought(true);
            item->Select();
        }
        world.PersistentData()->SetSkinColor(SkinColor::Black);
        RunSeconds(0.1);
        // The rooms are seen without the popups the game opened meanwhile (the start's skin
        // colour, a stage's congratulation), which would dim them.
        TestSupport::CloseStartPopups();
        auto& bought = Shoot(std::string("avatar-") + worldName + "-bought");
        EXPECT_TRUE(SameColor(bought.PixelAt(hand.x, hand.y), Sdl(black))) << Gallery::Describe(bought.PixelAt(hand.x, hand.y));
        EXPECT_TRUE(SameColor(bought.PixelAt(torso.x, torso.y), Sdl(AvatarBuilder::ClothesColour(RoomType::Career, 2))))
            << Gallery::Describe(bought.PixelAt(torso.x, torso.y));
        controller->SwitchWorld();
        Step();
        TestSupport::ShowOnlyTheRooms();  // the new world's screen comes back with it
    }
}

}  // namespace
