// The gallery page of the woman world's character stages: the presentation, the fashion show,
// the kitchen, the yoga mat, the spa and the make-up table, each in its room as the game scene
// builds it, after a fixed seed and some seconds of play. The spa and the make-up table pop no
// bubbles; the others are shot with one on the picture.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/items/Aspect.h"
#include "economy/settings/Settings.h"
#include "economy/storage/SaveWriter.h"
#include "economy/world/Configuration.h"
#include "economy/world/Universe.h"
#include "economy/world/UniverseController.h"
#include "economy/world/World.h"
#include "platform/core/Camera.h"
#include "platform/math/Random.h"
#include "platform/ui/Canvas.h"
#include "presentation/avatar/PlayerAvatar.h"
#include "presentation/camera/RoomCamera.h"
#include "presentation/emoji/Emoji.h"
#include "presentation/emoji/EmojiSpawner.h"
#include "presentation/rooms/AspectRoom.h"
#include "presentation/rooms/AspectRoomEnvironment.h"
#include "presentation/world/RoomController.h"
#include "presentation/world/VisualWorld.h"
#include "tests/gallery/Gallery.h"
#include "tests/support/GameSceneStart.h"
#include "ui/main/MainGameTabs.h"

namespace {

class WomanCharacterStageGalleryTest : public Gallery::GalleryFixture {
protected:
    void SetUp() override {
        GalleryFixture::SetUp();
        MainGameTabs::ResetForTests();
        TestSupport::StartGameSceneWithoutLauncher();
        Step();
        UniverseController::Current()->SwitchWorld();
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

    struct Shot {
        AspectType aspect;
        int level;
        const char* name;
        double seconds;  // of play before the picture
        bool bubble;
    };

    static SDL_Point Project(const Engine::Camera& camera, const Engine::Vector3& world) {
        const Engine::Vector3 p = camera.WorldToScreenPoint(world);
        return {static_cast<int>(p.x), Gallery::kHeight - static_cast<int>(p.y)};
    }

    // A bubble well into its life whose centre is inside the picture.
    static Emoji* ShownBubble(AspectRoomEnvironment* env, const Engine::Camera& camera) {
        for (EmojiSpawner* anchor : env->GetComponentsInChildren<EmojiSpawner>()) {
            Emoji* bubble = anchor->CurrentEmoji.Get();
            if (!bubble || bubble->livedTime < 0.4f || bubble->livedTime > bubble->life - 0.4f) continue;
            const SDL_Point at = Project(camera, bubble->animRoot->position());
            if (at.x > 60 && at.x < Gallery::kWidth - 60 && at.y > 40) return bubble;
        }
        return nullptr;
    }

    void ShootEach(const std::vector<Shot>& shots) {
        RoomController* rooms = UniverseController::Current()->visualWorld()->rooms();
        Vesk::World& world = *Universe::Instance()->World();
        for (const Shot& shot : shots) {
            SCOPED_TRACE(shot.name);
            Engine::Random::InitState(38);
            Aspect* aspect = world.GetAspect(shot.aspect);
            ASSERT_NE(aspect, nullptr);
            aspect->VisualLevel().SetValue(shot.level);
            AspectRoom* room = nullptr;
            for (AbstractRoom* candidate : rooms->AllRooms()) {
                if (auto* r = dynamic_cast<AspectRoom*>(candidate); r && r->aspectType == shot.aspect) room = r;
            }
            ASSERT_NE(room, nullptr);
            rooms->ActivateRoom(room);
            AspectRoomEnvironment* env = room->CurrentEnvironment();
            ASSERT_NE(env, nullptr);
            EXPECT_NE(env->sceneObject()->name().find("Env" + std::to_string(shot.level)), std::string::npos);
            RunSeconds(shot.seconds);
            Engine::Camera& camera = *room->roomCamera()->cam();
            Emoji* bubble = nullptr;
            for (double t = 0.0; shot.bubble && !bubble && t < 15.0; t += kFrame) {
                bubble = ShownBubble(env, camera);
                if (!bubble) Step();
            }
            if (shot.bubble) {
                ASSERT_NE(bubble, nullptr) << "a bubble above a head";
            }
            for (auto* canvas : env->GetComponentsInChildren<Engine::UI::Canvas>()) canvas->SetWorldCamera(&camera);
            auto& picture = Shoot(shot.name);
            if (bubble) {
                const SDL_Point at = Project(camera, bubble->animRoot->position());
                const SDL_Color card = picture.PixelAt(at.x - 24, at.y);
                EXPECT_TRUE(Gallery::SameColor(card, Gallery::Sdl(Engine::Color(0.97f, 0.97f, 0.97f, 1.0f)), 20))
                    << Gallery::Describe(card);
            }
            // The player's figure is on the picture.
            PlayerAvatar* avatar = env->GetComponentInChildren<PlayerAvatar>();
            ASSERT_NE(avatar, nullptr);
            const SDL_Point feet = Project(camera, avatar->transform()->position());
            EXPECT_GT(feet.x, 0);
            EXPECT_LT(feet.x, Gallery::kWidth);
        }
    }
};

TEST_F(WomanCharacterStageGalleryTest, TheWomanWorldsCharacterStages) {
    ShootEach({{AspectType::Career, 7, "stage-woman-high-tech", 5.0, true},
               {AspectType::Career, 8, "stage-woman-fashion-ceo", 3.0, true},
               {AspectType::Health, 1, "stage-woman-cooking", 4.0, true},
               {AspectType::Health, 2, "stage-woman-yoga", 4.0, true},
               {AspectType::Health, 3, "stage-woman-spa", 6.0, false},
               {AspectType::Social, 1, "stage-woman-make-up", 7.0, false}});
}

}  // namespace
