// The gallery page of the woman world's character stages: the presentation, the fashion show,
// the kitchen, the yoga mat, the spa and the make-up table, each in its room as the game scene
// builds it, after a fixed seed and some seconds of play. The spa and the make-up table pop no
// bubbles; the others are shot with one on the picture.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/items/AspectType.h"
#include "economy/world/World.h"
#include "platform/core/Camera.h"
#include "platform/math/Random.h"
#include "presentation/avatar/PlayerAvatar.h"
#include "presentation/camera/RoomCamera.h"
#include "presentation/emoji/Emoji.h"
#include "presentation/rooms/AspectRoom.h"
#include "presentation/rooms/AspectRoomEnvironment.h"
#include "tests/gallery/StageGalleryFixture.h"

namespace {

class WomanCharacterStageGalleryTest : public Gallery::StageGalleryFixture {
protected:
    void SetUp() override {
        StageGalleryFixture::SetUp();
        SwitchWorld();
    }

    struct Shot {
        AspectType aspect;
        int level;
        const char* name;
        double seconds;  // of play before the picture
        bool bubble;
    };

    void ShootEach(const std::vector<Shot>& shots) {
        for (const Shot& shot : shots) {
            SCOPED_TRACE(shot.name);
            Engine::Random::InitState(38);
            AspectRoom* room = ShowAspectStage(shot.aspect, shot.level);
            ASSERT_NE(room, nullptr);
            AspectRoomEnvironment* env = room->CurrentEnvironment();
            ASSERT_NE(env, nullptr);
            EXPECT_NE(env->sceneObject()->name().find("Env" + std::to_string(shot.level)), std::string::npos);
            RunSeconds(shot.seconds);
            Engine::Camera& camera = *room->roomCamera()->cam();
            Emoji* bubble = shot.bubble ? WaitForBubble(env->sceneObject(), camera, 15.0) : nullptr;
            if (shot.bubble) {
                ASSERT_NE(bubble, nullptr) << "a bubble above a head";
            }
            DrawCanvasesThrough(env->sceneObject(), camera);
            Shoot(shot.name);
            if (bubble) ExpectBubbleCard(camera, bubble);
            // The player's figure is on the picture.
            PlayerAvatar* avatar = env->GetComponentInChildren<PlayerAvatar>();
            ASSERT_NE(avatar, nullptr);
            const SDL_Point feet = OnShot(camera, avatar->transform()->position());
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
