#pragma once
// The stage pages' fixture: the game scene started without the launcher, showing only its rooms,
// and what every stage picture needs: a stage brought up in its room, a bubble waited for on the
// picture, the bubble's light card checked on the shot. One fixture, so that every stage page
// starts, steps and tears down the same way and a picture differs only by its stage.
//
//   TEST_F(MyStageGalleryTest, TheGym) {
//       Engine::Random::InitState(40);
//       AspectRoom* room = ShowAspectStage(AspectType::Health, 4);
//       ...
//   }
#include <SDL.h>

#include <string>
#include <vector>

#include "economy/items/AspectType.h"
#include "platform/core/Camera.h"
#include "platform/core/SceneObject.h"
#include "platform/math/Vector3.h"
#include "tests/gallery/Gallery.h"

class AspectRoom;
class Emoji;
class LivingRoom;

namespace Gallery {

class StageGalleryFixture : public GalleryFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // The other world (the woman's, from the first), with only its rooms showing again.
    void SwitchWorld();

    // Where a world point lands on the shot (SDL pixels, top-left origin).
    static SDL_Point OnShot(const Engine::Camera& camera, const Engine::Vector3& world);

    // The aspect's room active at `level` of its visual evolution (nullptr and a failure when
    // the world has no such aspect or room).
    AspectRoom* ShowAspectStage(AspectType aspect, int level);
    // The world's living room active.
    LivingRoom* ShowLivingRoom();

    // A bubble fully popped on some anchor below `env`, its centre well inside the shot's width,
    // waited for up to `seconds` (the frames step only while none is up).
    Emoji* WaitForBubble(Engine::SceneObject* env, const Engine::Camera& camera, double seconds);

    // World-space canvases draw through their world camera, else the main camera; the scene tags
    // no main camera, so a shot that should show the stage's canvases names the room's camera.
    static void DrawCanvasesThrough(Engine::SceneObject* env, Engine::Camera& camera);

    // The bubble's light card beside its picture, on the last shot.
    void ExpectBubbleCard(const Engine::Camera& camera, Emoji* bubble) const;

    // A work stage's picture: its aspect at a level, an actor of the stage found by name below
    // the environment, its body standing out from the room's wall.
    struct Stage {
        AspectType aspect;
        int level;
        const char* shot;
        const char* actor;
    };
    // `AsBuilt` leaves the canvases' cameras as the scene set them.
    enum class Canvases { AsBuilt, ThroughTheRoomCamera };
    void ShootStages(const std::vector<Stage>& stages, Canvases canvases);
};

}  // namespace Gallery
