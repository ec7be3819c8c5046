// The gallery page of the rooms: each room of each world through its own camera, as the game
// scene builds them, with the first two stage pads lit and a flying number on its way up.
#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>
#include <string>

#include "content/scenes/GameScene.h"
#include "content/scenes/Palette.h"
#include "economy/items/Aspect.h"
#include "economy/items/Generator.h"
#include "economy/settings/Settings.h"
#include "economy/storage/SaveWriter.h"
#include "economy/world/Configuration.h"
#include "economy/world/Universe.h"
#include "economy/world/UniverseController.h"
#include "economy/world/World.h"
#include "platform/assets/Resources.h"
#include "platform/core/SceneManager.h"
#include "presentation/camera/RoomCamera.h"
#include "presentation/cash/FlyingCash.h"
#include "presentation/cash/FlyingCashController.h"
#include "presentation/rooms/AspectRoom.h"
#include "presentation/rooms/LivingRoom.h"
#include "presentation/world/RoomController.h"
#include "presentation/world/VisualWorld.h"
#include "tests/gallery/Gallery.h"
#include "tests/support/GameSceneStart.h"
#include "ui/main/MainGameTabs.h"

namespace {

using Gallery::SameColor;
using Gallery::Sdl;

// The scene is started once for the test, which then walks through both worlds and all their rooms
// in it; what one room leaves behind is therefore still there for the next unless the loop clears
// it.
class RoomGalleryTest : public Gallery::GalleryFixture {
protected:
    void SetUp() override {
        GalleryFixture::SetUp();
        TestSupport::StartGameSceneWithoutLauncher();
    }
    void TearDown() override {
        TestSupport::EndGameScene();
        GalleryFixture::TearDown();
    }

    // Finds where a point of the world lands in the shot. The camera counts y from the bottom and
    // the shot from the top, so a point 100 above the bottom edge is at row kHeight - 100;
    // fractions are cut off.
    static SDL_Point OnShot(const Engine::Camera& camera, const Engine::Vector3& world) {
        const Engine::Vector3 p = camera.WorldToScreenPoint(world);
        return {static_cast<int>(p.x), Gallery::kHeight - static_cast<int>(p.y)};
    }
};

TEST_F(RoomGalleryTest, EveryRoomOfBothWorldsThroughItsCamera) {
    UniverseController* controller = UniverseController::Current();
    ASSERT_NE(controller, nullptr);
    RoomController* rooms = controller->visualWorld()->rooms();
    FlyingCashController* cash = controller->visualWorld()->flyingCashController();
    Step();
    TestSupport::CloseStartPopups();
    // The names are used for the pictures and don't choose the world. That is done by SwitchWorld
    // at the end of each pass, so their order has to match the order of the worlds.
    for (const char* worldName : {"man", "woman"}) {
        // Fetched again on each pass, because the universe's current world is another one after
        // the switch.
        Vesk::World& world = *Universe::Instance()->World();
        SCOPED_TRACE(world.dataName);
        // Income to show, and two stages reached in every aspect.
        Generator* first = world.AspectHealth()->SortedGenerators().at(0).Get();
        const auto [count, cost] = first->GetUpgrades(world.Gold(), 1);
        ASSERT_EQ(count, 1);
        // BulkUpgrades raises the generator and returns the price, which is then taken from the
        // gold. Without this upgrade there would be no income, and the flying number would read
        // "+0".
        world.SpendGold(first->BulkUpgrades(static_cast<std::int32_t>(count)));
        // Level 2 is what the pads are checked against below: pad 2 is lit and pad 3 is still
        // locked.
        for (Aspect* aspect : world.Aspects()) aspect->VisualLevel().SetValue(2);
        for (AbstractRoom* room : rooms->AllRooms()) {
            SCOPED_TRACE(room->sceneObject()->name());
            rooms->ActivateRoom(room);
            RunSeconds(0.5);  // past the camera's refresh hold
            // The size is updated once the room's camera has settled, and old numbers are cleared
            // before the spawn, so the count of 1 and the front entry are sure to mean the new
            // number.
            cash->UpdateSize();
            cash->ClearFlyingCash();
            cash->SpawnCash(0.0f);
            ASSERT_EQ(cash->ActiveCount(), 1);
            FlyingCash* number = cash->ActiveCashes().front();
            EXPECT_NE(number->Text()->text(), "+0");
            RunSeconds(0.3);
            std::string name = room->sceneObject()->name();
            // Makes the room's name fit for a file: "Some Room" becomes "some-room". The cast to
            // unsigned char is needed because std::tolower is undefined for negative values.
            for (char& c : name) c = c == ' ' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            // The rooms are seen without the popups the game opened meanwhile (the start's skin
            // colour, a stage's congratulation), which would dim them.
            TestSupport::CloseStartPopups();
            auto& shot = Shoot(std::string("room-") + worldName + "-" + name);

            const Engine::Camera& camera = *room->roomCamera()->cam();
            // The wall is the room's illustration: soft and light, never the saturated accent.
            const SDL_Point wallPoint = OnShot(camera, {-6.2f, 0.5f, 2.0f});
            const SDL_Color wall = shot.PixelAt(wallPoint.x, wallPoint.y);
            // Light means that even the darkest channel is above 190, and soft that the channels
            // lie less than 50 apart. (230, 220, 205) passes with 205 and 25, while a strong
            // yellow such as (255, 214, 64) fails both.
            EXPECT_GT(std::min({wall.r, wall.g, wall.b}), 190) << Gallery::Describe(wall);
            EXPECT_LT(std::max({wall.r, wall.g, wall.b}) - std::min({wall.r, wall.g, wall.b}), 50) << Gallery::Describe(wall);
            // The Living room is left out of the pad checks; the others must have a "Stage Slots"
            // child with pads numbered from their names.
            if (room->roomType() != RoomType::Living) {
                Engine::Transform* slots = room->transform()->Find("Stage Slots");
                const SDL_Point lit = OnShot(camera, slots->Find("Pad 2")->position());
                // Sampled a little below the pad's own position, unlike the lit pad, which is read
                // right at it.
                const SDL_Point dark = OnShot(camera, slots->Find("Pad 3")->position() + Engine::Vector3(0.0f, -0.1f, 0.0f));
                EXPECT_TRUE(SameColor(shot.PixelAt(lit.x, lit.y), Sdl(Palette::Gold))) << Gallery::Describe(shot.PixelAt(lit.x, lit.y));
                EXPECT_TRUE(SameColor(shot.PixelAt(dark.x, dark.y), Sdl(Palette::Locked))) << Gallery::Describe(shot.PixelAt(dark.x, dark.y));
            }
            // Checked before the number's position is read, as a number whose flight is over would
            // no longer be where the shot shows it.
            ASSERT_GT(cash->ActiveCount(), 0);
            const SDL_Point text = OnShot(camera, number->transform()->position());
            // A box of 120 by 50 pixels centred on the number. Whatever in it differs from the
            // wall counts as glyphs.
            const SDL_Rect around{text.x - 60, text.y - 25, 120, 50};
            EXPECT_GT(InkPixels(around, wall), 80) << "the number's glyphs";
            cash->ClearFlyingCash();
        }
        // Also run after the last world; the step lets the switch take effect before the popups it
        // brings are closed and the next pass begins.
        controller->SwitchWorld();
        Step();
        TestSupport::CloseStartPopups();
    }
}

}  // namespace
