// The gallery page of the woman world's work stages: each in its Career room, as the game scene
// builds it, after a fixed seed and a few seconds of play, with an actor and a bubble on the picture.
#include <gtest/gtest.h>

#include "tests/gallery/StageGalleryFixture.h"

namespace {

class WomanStageGalleryTest : public Gallery::StageGalleryFixture {};

TEST_F(WomanStageGalleryTest, TheWomanWorldsWorkStages) {
    SwitchWorld();
    // The room's camera draws the stages' canvases (bubbles, wall screens).
    ShootStages({{AspectType::Career, 2, "stage-woman-supermarket", "Shelf Worker"},
                 {AspectType::Career, 3, "stage-woman-jewellery", "Assistant"},
                 {AspectType::Career, 4, "stage-woman-fashion-store", "Checkout Assistant"},
                 {AspectType::Career, 5, "stage-woman-designer", "Avatar"}},
                Canvases::ThroughTheRoomCamera);
}

}  // namespace
